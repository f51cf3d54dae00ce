/*
 * Takes the target path, typed or picked through the dialogs that ExportTexts supplies as hooks.
 * SaveFolder decides between folder and file, both for the header in Init and for the dialog in
 * browse, so it must be set before Init. DefaultExt must be set before setPath, which applies it.
 * Path returns the box's text as it stands, so typed input gets no extension here.
 */
#include "WXN8_ExportWizard/pages/SaveAs.h"

#include "WXN8_ExportWizard/ExportTexts.h"

#include "platform/com/ClassRegistry.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

WXN8_REGISTER_CLASS("WXN8_ExportWizard.SaveAs", SaveAs);

SaveAs::SaveAs(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(u"Please enter or browse for the file you would like to save to:"_s, this)),
      m_filename(new QLineEdit(this)), m_browse(new QPushButton(ExportTexts::text(u"saveas"_s, u"browse"_s), this))
{
    m_header->setObjectName(u"lblHeader"_s);
    m_header->setWordWrap(true);
    m_filename->setObjectName(u"txtFilename"_s);
    m_browse->setObjectName(u"cmdBrowse"_s);
    connect(m_browse, &QPushButton::clicked, this, &SaveAs::browse);
    resize(320, 240);
}

void SaveAs::Init()
{
    m_header->setText(ExportTexts::text(u"saveas"_s, SaveFolder ? u"header_folder"_s : u"header_file"_s));
}

QString SaveAs::Path() const
{
    return m_filename->text();
}

void SaveAs::setPath(const QString& path)
{
    QString text = path;
    // With ".docx" as DefaultExt, "Plan" becomes "Plan.docx" and "Plan.docx" stays as it is. An
    // empty DefaultExt leaves the path alone.
    if (!DefaultExt.isEmpty() && !text.endsWith(DefaultExt))
        text += DefaultExt;
    m_filename->setText(text);
}

void SaveAs::browse()
{
    const ExportTexts::Hooks& hooks = ExportTexts::hooks();
    if (SaveFolder) {
        // A cancelled picker empties the box; Next then asks for a folder.
        m_filename->setText(hooks.browseFolder
                                ? hooks.browseFolder(this, ExportTexts::text(u"saveas"_s, u"folderbrowser"_s))
                                : QString());
        return;
    }
    const QString chosen = hooks.saveFile ? hooks.saveFile(this, Filter, DefaultExt, m_filename->text()) : QString();
    // An empty result, from a cancelled dialog or an unset hook, keeps the file name already in
    // the box, unlike the folder case above.
    if (!chosen.isEmpty())
        m_filename->setText(chosen);
}

void SaveAs::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_header->setGeometry(0, 0, width, 20);
    m_browse->setGeometry(qMax(0, width - 73), 24, 73, 22);
    // Leaves a gap of 8 pixels before the button: at a width of 320 the box is 239 wide and the
    // button starts at 247.
    m_filename->setGeometry(0, 24, qMax(0, width - 73 - 8), 22);
}

} // namespace WXN8_ExportWizard
