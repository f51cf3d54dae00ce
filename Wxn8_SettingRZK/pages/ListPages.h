#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace Wxn8_TableWizard2 {
class commonList;
class commonOptions;
} // namespace Wxn8_TableWizard2

namespace Wxn8_SettingRZK {

/** Sales tax: a drop-down list whose entries carry the numbers stored in "vat_pp". */
class VatPage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(qint16 pOptionIndex READ pOptionIndex WRITE setPOptionIndex)

public:
    explicit VatPage(const QString& name, QWidget* parent = nullptr);

    qint16 pOptionIndex() const;
    void setPOptionIndex(qint16 index);

    void Init() override;
    /** Selects the stored value again, every time. */
    void Reset() override;
    void Validate() override;

    Wxn8_TableWizard2::commonList* body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Wxn8_TableWizard2::commonList* m_body;
    QList<qint16> m_ids;
};

/** Which of the plan's outlines is current: one option per outline group; Next writes "OutlineType". */
class OutlineTypePage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(qint16 pOptionIndex READ pOptionIndex WRITE setPOptionIndex)

public:
    explicit OutlineTypePage(const QString& name, QWidget* parent = nullptr);

    qint16 pOptionIndex();
    void setPOptionIndex(qint16 index);

    void Init() override;
    void Reset() override;
    void Validate() override;

    Wxn8_TableWizard2::commonOptions* body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void summarise(qint16 index);

    Wxn8_TableWizard2::commonOptions* m_body;
};

/**
 * Optional sections of the outline: a check box per offered item that qualifies for the plan, ticked while the
 * item stands in the outline; Next places ticked items under their parent and takes cleared ones out.
 */
class AddSectionsPage : public SetupPage
{
    Q_OBJECT

public:
    explicit AddSectionsPage(const QString& name, QWidget* parent = nullptr);

    QString pHeader() const;
    void setPHeader(const QString& header);
    void setPOptionIndex(qint16 index);

    void Init() override;
    void Validate() override;

    int rowCount() const { return int(m_boxes.size()); }
    QCheckBox* box(int index) const { return index >= 1 && index <= m_boxes.size() ? m_boxes.at(index - 1) : nullptr; }
    QLabel* addinsLink() const { return m_addins; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setRows(const QStringList& texts);
    void layOut();

    QLabel* m_header;
    QFrame* m_frame;
    QWidget* m_inner;
    QScrollBar* m_bar;
    QLabel* m_addinsIcon;
    QLabel* m_addins;
    QList<QCheckBox*> m_boxes;
    QList<QLabel*> m_labels;
};

/** Instructions, two options and a three-entry list that only the first option enables. */
class rzkOpPull : public QWidget
{
    Q_OBJECT

public:
    explicit rzkOpPull(QWidget* parent = nullptr);

    void setPInstructions(const QString& text);
    void setPPullDownLabel(const QString& text);
    void setPOption1_Text(const QString& text);
    void setPOption2_Text(const QString& text);
    bool pOption1() const { return m_option1State; }
    void setPOption1(bool value);
    bool pOption2() const { return m_option2State; }
    void setPOption2(bool value);
    qint16 pPullDown_Listindex() const { return m_listIndex; }
    void setPPullDown_Listindex(qint16 index);
    void pPullDown_AddItem(const QString& text);
    void Init();

    QRadioButton* option1() const { return m_option1; }
    QRadioButton* option2() const { return m_option2; }
    QComboBox* pullDown() const { return m_pullDown; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_instructions;
    QWidget* m_panel;
    QRadioButton* m_option1;
    QRadioButton* m_option2;
    QLabel* m_pullDownLabel;
    QComboBox* m_pullDown;
    bool m_option1State = false;
    bool m_option2State = false;
    qint16 m_listIndex = -1;
};

/** Whether sales (or expenses) are broken into groups, and into how many (one to three). */
class BreakdownPage : public SetupPage
{
    Q_OBJECT

public:
    explicit BreakdownPage(const QString& name, QWidget* parent = nullptr);

    void Init() override;
    void Reset() override;
    void Validate() override;

    rzkOpPull* control() const { return m_control; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    rzkOpPull* m_control;
    QString m_optionSetting;
    QString m_listSetting;
};

} // namespace Wxn8_SettingRZK
