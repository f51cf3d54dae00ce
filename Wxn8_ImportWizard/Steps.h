#pragma once

#include "Wxn8_ImportWizard/UserSet.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace WXN8_PlanData {
class PlanData;
}

namespace Wxn8_Port {
class ItemMap;
class SelectionBox;
} // namespace Wxn8_Port

namespace Wxn8_ImportWizard {

/** The first page: the import kinds of the options document, with the chosen kind's description under them. */
class ImportTypeStep : public QWidget
{
    Q_OBJECT
public:
    explicit ImportTypeStep(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    void setImportOptions(const platform::xml::XmlDocument& options) { m_options = options; }
    QListWidget* Listbox() const { return m_list; }
    QLabel* Title() const { return m_title; }
    QLabel* description() const { return m_description; }

Q_SIGNALS:
    void OnNext();
    void LogEvent(const QString& Data);

private:
    void selected(int row);
    void activated();

    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    platform::xml::XmlDocument m_options;
    QLabel* m_title;
    QListWidget* m_list;
    QLabel* m_description;
};

/** The page naming the file to import: a path box and a Browse button that opens the file-open dialog. */
class GetFileStep : public QWidget
{
    Q_OBJECT
public:
    /** Asks for an existing file under a dialog filter; empty when cancelled. Tests install their own. */
    using Chooser = std::function<QString(QWidget* parent, const QString& filter)>;
    static void setChooser(Chooser chooser);

    explicit GetFileStep(QWidget* parent = nullptr);

    /** Browse asks this one in place of the file dialog (an installed Chooser still comes first). */
    void setBrowser(std::function<QString()> browser) { m_browser = std::move(browser); }

    QString Filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    QPushButton* Command() const { return m_browse; }
    QLabel* Title() const { return m_title; }
    QLabel* Instruction() const { return m_instruction; }
    QLineEdit* Text() const { return m_path; }

    /** The file dialog's filter from pairs of a description and patterns, all separated by "|". */
    static QString dialogFilter(const QString& filter);

private:
    void browse();
    void helpMenu(const QPoint& at);

    QString m_filter;
    std::function<QString()> m_browser;
    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    QLabel* m_title;
    QLabel* m_instruction;
    QLineEdit* m_path;
    QPushButton* m_browse;
};

/** The page hosting the item map, connected to the engine stored under ItemMap. */
class ShowMapStep : public QWidget
{
    Q_OBJECT
public:
    explicit ShowMapStep(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setUserSetID(UserSetEnum key) { m_key = key; }
    void setLocaleID(const QString& locale) { m_locale = locale; }
    void Init();
    Wxn8_Port::ItemMap* map() const { return m_map; }

private:
    std::shared_ptr<UserSet> m_store;
    UserSetEnum m_key = Useless;
    QString m_locale;
    std::shared_ptr<QObject> m_engine;
    Wxn8_Port::ItemMap* m_map;
};

/** The closing page of a plan import: a title and an instruction. */
class FinishMapStep : public QWidget
{
    Q_OBJECT
public:
    explicit FinishMapStep(QWidget* parent = nullptr);
    QLabel* Title() const { return m_title; }
    QLabel* Instruction() const { return m_instruction; }

private:
    QLabel* m_title;
    QLabel* m_instruction;
};

/** The page hosting the sheet picker for the spreadsheet file stored under FilePath. */
class ShowXlsStep : public QWidget
{
    Q_OBJECT
public:
    explicit ShowXlsStep(QWidget* parent = nullptr);

    void setUserSet(const std::shared_ptr<UserSet>& store) { m_store = store; }
    void setLocaleID(const QString& locale) { m_locale = locale; }
    void setBookview(QObject* bookview) { m_bookview = bookview; }
    void setPlandata(WXN8_PlanData::PlanData* plan) { m_plan = plan; }
    bool Success() const { return m_success; }
    void OpenFile();
    void Import();
    Wxn8_Port::SelectionBox* picker() const { return m_picker; }

private:
    std::shared_ptr<UserSet> m_store;
    QString m_locale;
    QObject* m_bookview = nullptr;
    WXN8_PlanData::PlanData* m_plan = nullptr;
    bool m_success = false;
    Wxn8_Port::SelectionBox* m_picker;
};

} // namespace Wxn8_ImportWizard
