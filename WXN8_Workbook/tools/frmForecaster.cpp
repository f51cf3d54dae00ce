/*
 * Wraps the forecaster in a modal dialog of fixed size and reports its buttons to the owner. The
 * constructor stacks the buttons under the forecaster, derives the dialog's size from both and
 * then applies the first locale's resources. A click first settles any pending entry, then emits
 * ButtonClicked and closes last, so that the owner can read the months while the dialog still
 * exists.
 */
#include "WXN8_Workbook/tools/frmForecaster.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"
#include "WXN8_Workbook/tools/Forecaster.h"

#include "common/widgets/ResXMLDeserialize.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

namespace {

// Uses the forecaster's own twips-per-pixel factor, so that the dialog and its content share one
// scale.
int frmForecasterPx(int twips)
{
    return qRound(twips / double(Forecaster::kTwipsPerPixel));
}

} // namespace

frmForecaster::frmForecaster(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"frmForecaster"_s);
    setWindowTitle(u"Forecaster"_s);
    setModal(true);
    m_forecaster = new Forecaster(this);
    m_forecaster->setObjectName(u"Forecaster1"_s);
    m_forecaster->move(frmForecasterPx(60), 0);
    // The buttons sit under the forecaster, whatever height its month strip needs.
    const int buttonTop = m_forecaster->geometry().bottom() + frmForecasterPx(240);
    const struct
    {
        const char16_t* caption;
        int left;
    } buttons[] = {{u"&OK", 3660}, {u"&Cancel", 4860}, {u"&Help", 360}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf16(buttons[i].caption), this);
        button->setObjectName(u"cmdButton"_s);
        button->setProperty("Index", i);
        button->setGeometry(frmForecasterPx(buttons[i].left), buttonTop, frmForecasterPx(1032), frmForecasterPx(312));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttons << button;
    }
    // Help is hidden but stays in the list, so index 2 remains valid for cmdButton and
    // buttonClicked.
    m_buttons[2]->hide();
    // Measured from the finished controls, so this has to follow their placement.
    setFixedSize(frmForecasterPx(60) + m_forecaster->width(), m_buttons[0]->geometry().bottom() + frmForecasterPx(276));
    // m_localeID is still empty here, so this call gets past the check for an unchanged locale and
    // applies the resources.
    setLocaleID(u"en-us"_s);
}

frmForecaster::~frmForecaster() = default;

QPushButton* frmForecaster::cmdButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void frmForecaster::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, resourceData, true);
    applier.Go();
}

void frmForecaster::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeID)
        return;
    // Stored before the resources are applied, so a locale whose resources fail is kept and not
    // tried again when set a second time.
    m_localeID = locale;
    try {
        ApplyLocaleResources(this, locale, true);
    } catch (const std::exception&) {
    }
}

// The dialog keeps no copy of its own: reading and setting both go to the library's help file.
QString frmForecaster::HelpFile() const
{
    return LibraryHelpFile();
}

void frmForecaster::setHelpFile(const QString& file)
{
    setLibraryHelpFile(file);
}

void frmForecaster::keyPressEvent(QKeyEvent* event)
{
    // Goes through buttonClicked so that the owner is told, which QDialog's own handling of Esc
    // would not do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        buttonClicked(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmForecaster::buttonClicked(int index)
{
    // A month box that still has the focus stores what was typed into it before the button is reported.
    if (QWidget* focused = focusWidget(); focused && m_forecaster->isAncestorOf(focused))
        focused->clearFocus();
    bool cancel = false;
    if (index == 2) {
        emit ButtonClicked(u"help_forecaster"_s, cancel);
        return;
    }
    // The flag is not read afterwards: the owner can use it to skip its own work, but the dialog
    // closes either way.
    emit ButtonClicked(index == 0 ? u"ok"_s : u"cancel"_s, cancel);
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace WXN8_Workbook
