#pragma once

#include "WXN8_App/Options/OptionPage.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class QComboBox;
class QTabWidget;

namespace WXN8_App::PageView {
class EditTextWrapper;
class TreeChartWrapper;
} // namespace WXN8_App::PageView

namespace WXN8_App::Options {

class FontPage;
class ParagraphPage;

/**
 * The topic text options of the plan: the default paragraph format and the default font of topics, stored in the
 * plan and, after a question, applied to every topic, cover and legal page through the topic editor's binding; and
 * the dictionary the plan's spelling is checked with.
 */
class PropsTopics : public OptionPage
{
    Q_OBJECT

public:
    explicit PropsTopics(QWidget* parent = nullptr);

    QList<QPointer<PageView::EditTextWrapper>> EditTextWrappers;
    QList<QPointer<PageView::TreeChartWrapper>> TreechartWrappers;

    void Init() override;
    void Save() override;
    bool applySetting(const QString& name, const QString& value) override;

    ParagraphPage* paragraphPage() const { return m_paragraph; }
    FontPage* fontPage() const { return m_font; }
    QComboBox* dictionaryList() const { return m_dictionary; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    void CheckPendingApply();
    void ApplyParagraphToAllTopics();
    void ApplyFontToAllTopics();
    void reapplySpacing();
    void reapplyFont();
    void fillDictionaries();
    QString editionLocale() const;

    QTabWidget* m_tabs = nullptr;
    QTabWidget* m_fontTabs = nullptr;
    ParagraphPage* m_paragraph = nullptr;
    FontPage* m_font = nullptr;
    QComboBox* m_dictionary = nullptr;
    QString m_loadedParagraph;
    QString m_loadedFont;
    QString m_loadedDictionary;
    bool m_paragraphPending = false;
    bool m_fontPending = false;
    bool m_paragraphForced = false;
    bool m_fontForced = false;
    bool m_inCheck = false;
    bool m_dictionaryChosen = false;
};

} // namespace WXN8_App::Options
