/*
 * Builds a fixed-size modal question from child widgets and turns each button click into a signal;
 * the answer buttons neither hide the window nor set a result. Labels and buttons start without
 * text and are known by object name, so whoever shows the dialog fills them through label() and
 * button(). SetImages translates node types to picture keys and paints the two item pictures. Only
 * closing takes another path, through reject(), where a connected slot can still refuse it.
 */
#include "Wxn8_Port/dialogs/OverwritePrompt.h"

#include "common/widgets/Twips.h"

#include "WXN8_Outline/OutlineImages.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

using namespace Qt::StringLiterals;

namespace Wxn8_Port {

using common::twips;

namespace {

constexpr int kPictureSize = 32;

// The object name is the handle label() searches by later, so it must be unique among the labels
// of the dialog. The parent owns the label.
QLabel* addLabel(QWidget* parent, const char* name, QRect place, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    // Titles come from the plans: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QPushButton* addButton(QWidget* parent, const char* name, QRect place)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    // Push buttons in a dialog are auto-default unless told otherwise, and then Enter presses
    // whichever has the focus. With that off, Enter goes to the one explicit default, Yes, even
    // while No has the focus; the space bar still presses the focused button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

OverwritePrompt::OverwritePrompt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"OverwritePrompt"_s);
    setFixedSize(twips(0, 0, 7755, 3015).size());
    setModal(true);

    auto* image1 = new QLabel(this);
    image1->setObjectName(u"Image1"_s);
    image1->setGeometry(twips(240, 120, 480, 480));
    image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(kPictureSize, kPictureSize));

    addLabel(this, "lblSourceCaption", twips(960, 240, 4815, 255), false);
    // The numbers run against the positions: Image3 belongs to the target item in the upper half,
    // Image2 to the incoming item in the lower half. SetImages relies on this pairing.
    m_image3 = addLabel(this, "Image3", twips(1200, 600, 615, 615), false);
    addLabel(this, "lblTargetTitle", twips(1920, 600, 3735, 255), true);
    addButton(this, "btnTargetPreview", twips(5880, 495, 1095, 375));
    addLabel(this, "lblModified2", twips(1920, 960, 975, 255), true);
    addLabel(this, "lblTargetModified", twips(2940, 960, 2715, 255), true);
    addLabel(this, "lblTargetCaption", twips(960, 1200, 4815, 255), false);
    m_image2 = addLabel(this, "Image2", twips(1200, 1560, 615, 615), false);
    addLabel(this, "lblSourceTitle", twips(1920, 1560, 3735, 255), true);
    addButton(this, "btnSourcePreview", twips(5880, 1455, 1095, 375));
    addLabel(this, "lblModified1", twips(1920, 1920, 975, 255), true);
    addLabel(this, "lblSourceModified", twips(2940, 1920, 2715, 255), true);
    for (QLabel* picture : {m_image2, m_image3})
        picture->setAlignment(Qt::AlignCenter);

    QPushButton* yesToAll = addButton(this, "btnYestoAll", twips(1680, 2400, 1335, 375));
    QPushButton* yes = addButton(this, "btnYes", twips(3120, 2400, 1095, 375));
    QPushButton* noToAll = addButton(this, "btnNotoAll", twips(4320, 2400, 1335, 375));
    QPushButton* no = addButton(this, "btnNo", twips(5760, 2400, 1095, 375));
    yes->setDefault(true);
    connect(yesToAll, &QPushButton::clicked, this, &OverwritePrompt::onYestoAll);
    connect(yes, &QPushButton::clicked, this, &OverwritePrompt::onYes);
    connect(noToAll, &QPushButton::clicked, this, &OverwritePrompt::onNotoAll);
    connect(no, &QPushButton::clicked, this, &OverwritePrompt::onNo);
    // The preview buttons were created without keeping a pointer, so they are looked up by name.
    // This must come after their addButton calls, and the names must match, or the lookup gives
    // null and nothing is connected.
    connect(button("btnSourcePreview"), &QPushButton::clicked, this, &OverwritePrompt::onSourcePreview);
    connect(button("btnTargetPreview"), &QPushButton::clicked, this, &OverwritePrompt::onTargetPreview);
}

// Gives the key under which the outline's pictures are fetched. Type 12 gives "topic"; a number
// not listed, such as 11 or 14, gives an empty string, which SetImages takes as "no picture".
QString OverwritePrompt::imageKey(qint32 nodeType)
{
    switch (nodeType) {
    case 6:
        return u"toc"_s;
    case 7:
        return u"appendix"_s;
    case 8:
        return u"legalpage"_s;
    case 9:
        return u"coverpage"_s;
    case 10:
        return u"chart"_s;
    case 12:
        return u"topic"_s;
    case 13:
        return u"table"_s;
    case 15:
        return u"orgchart"_s;
    case 16:
        return u"pyramid"_s;
    default:
        return QString();
    }
}

// The two sides are handled apart: SetImages(12, 11) puts the topic picture beside the incoming
// item and does not touch the target's.
void OverwritePrompt::SetImages(qint32 SourceNodeType, qint32 TargetNodeType)
{
    const QString source = imageKey(SourceNodeType);
    if (!source.isEmpty())
        m_image2->setPixmap(WXN8_Outline::OutlineImages::icon(source).pixmap(kPictureSize, kPictureSize));
    const QString target = imageKey(TargetNodeType);
    if (!target.isEmpty())
        m_image3->setPixmap(WXN8_Outline::OutlineImages::icon(target).pixmap(kPictureSize, kPictureSize));
}

// Gives null when no label has this name, also when the name belongs to a button.
QLabel* OverwritePrompt::label(const char* name) const
{
    return findChild<QLabel*>(QString::fromLatin1(name));
}

QPushButton* OverwritePrompt::button(const char* name) const
{
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void OverwritePrompt::reject()
{
    // Esc and the frame's close button both end here.
    qint16 cancel = 0;
    qint16 mode = 0;
    // Both values go out by reference. A directly connected slot has run by the time emit returns,
    // so a nonzero cancel set there is seen below and keeps the window open.
    emit onQueryUnload(cancel, mode);
    if (!cancel)
        QDialog::reject();
}

} // namespace Wxn8_Port
