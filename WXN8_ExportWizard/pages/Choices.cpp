/*
 * Lists the export formats and shows the description of the current row. Init fills the list and,
 * in step with it, m_types and m_descriptions: row n of the list belongs to entry n of both, and
 * every lookup relies on that. The names must be set before Init, because they are written into
 * the titles and descriptions there. HideOption and SelectOption search m_types, so they do
 * nothing before Init has run.
 */
#include "WXN8_ExportWizard/pages/Choices.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.Choices", Choices);

Choices::Choices(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(u"Please choose a format"_s, this)), m_formats(new QListWidget(this)),
      m_description(new QLabel(u"This will describe the item in the list that the user has selected."_s, this))
{
    m_header->setObjectName(u"lblHeader"_s);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_formats->setObjectName(u"lstFormats"_s);
    m_description->setObjectName(u"lblDescription"_s);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resize(320, 240);
    // Covers mouse, keyboard and program changes of the row alike, so the description follows the
    // selection however it moves.
    connect(m_formats, &QListWidget::currentRowChanged, this, [this] { showDescription(); });
    connect(m_formats, &QListWidget::itemDoubleClicked, this, [this] { emit OnNext(); });
}

void Choices::Init()
{
    m_header->setText(ExportTexts::text(u"choices"_s, u"header"_s));
    m_formats->clear();
    m_types.clear();
    m_descriptions.clear();
    const QList<qint32> types{Export_Word,
                              Export_Excel,
                              Export_PDF,
                              Export_RTF,
                              Export_HTML,
                              Export_PowerPoint,
                              Export_Charts,
                              Export_Plancomponent};
    for (const qint32 type : types) {
        // Charts take a fixed key instead of the one from formatKey, so their texts come from the
        // group "choices/charts".
        const QString key = type == Export_Charts ? u"charts"_s : ExportTexts::formatKey(type);
        const QString group = u"choices/"_s + key;
        m_formats->addItem(ExportTexts::withNames(ExportTexts::text(group, u"title"_s), ProductName, DocumentName));
        m_types << type;
        m_descriptions << ExportTexts::withNames(ExportTexts::text(group, u"description"_s), ProductName, DocumentName);
    }
    // Selected after the loop, when m_descriptions is complete and row 0 has its text.
    m_formats->setCurrentRow(0);
    showDescription();
    // The list height depends on the number of rows, but filling the list does not resize the
    // page, so the layout is run by hand.
    QResizeEvent resized(size(), size());
    resizeEvent(&resized);
}

qint32 Choices::GetExportType() const
{
    const int row = m_formats->currentRow();
    // With no current row, which Qt reports as -1, the answer falls back to Export_Word.
    return row >= 0 && row < m_types.size() ? m_types.at(row) : Export_Word;
}

void Choices::HideOption(qint32 ExportType)
{
    const qsizetype row = m_types.indexOf(ExportType);
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, hence the delete. Taking the current row can
    // signal a row change while m_descriptions still has the old entry, so the description is set
    // again once both lists have been shortened.
    delete m_formats->takeItem(int(row));
    m_types.removeAt(row);
    m_descriptions.removeAt(row);
    showDescription();
    QResizeEvent resized(size(), size());
    resizeEvent(&resized);
}

void Choices::SelectOption(qint32 ExportType)
{
    const qsizetype row = m_types.indexOf(ExportType);
    if (row >= 0)
        m_formats->setCurrentRow(int(row));
}

void Choices::showDescription()
{
    const int row = m_formats->currentRow();
    m_description->setText(row >= 0 && row < m_descriptions.size() ? m_descriptions.at(row) : QString());
}

void Choices::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_header->setGeometry(0, 0, width, 17);
    // The list shows every format without scrolling; the description takes the rest of the page.
    const int rows = qMax(1, m_formats->count()) * qMax(1, m_formats->sizeHintForRow(0));
    // At least 108 pixels. Eight rows of 17 pixels with a frame of 1 give 136 + 2 + 2 = 140; on a
    // page 240 high the description then starts at 172 and gets the remaining 68.
    const int listHeight = qMax(108, rows + 2 * m_formats->frameWidth() + 2);
    m_formats->setGeometry(0, 24, width, listHeight);
    m_description->setGeometry(0, 32 + listHeight, width, qMax(0, event->size().height() - 32 - listHeight));
}

} // namespace WXN8_ExportWizard
