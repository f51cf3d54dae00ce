/*
 * Holds what the outline controls share in one process: locale, help file, texts, fonts and the
 * two message hooks. The locale given to init also goes to the resource settings from which texts
 * are looked up. Questions and messages go to an installed function if there is one, else to a
 * message box. The state sits in function-local statics without a lock.
 */
#include "WXN8_Outline/OutlineLibrary.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "common/widgets/PlainMessageBox.h"

#include <QtCore/QUuid>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <cmath>

namespace WXN8_Outline {

namespace {

// Only its address counts: it lies inside this library and so lets moduleFolder find the library's
// folder.
const int anchor = 0;

struct LibraryState
{
    QString localeId;
    QString helpfile;
    OutlineLibrary::YesNoAsker asker;
    OutlineLibrary::Teller teller;
};

LibraryState& state()
{
    static LibraryState value;
    return value;
}

} // namespace

common::ResourcesGlobal& OutlineLibrary::resourcesGlobal()
{
    static common::ResourcesGlobal global(QStringLiteral("Outline"), common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

void OutlineLibrary::init(const QString& localeId, const QString& helpfile)
{
    state().localeId = localeId;
    state().helpfile = helpfile;
    resourcesGlobal().setLocaleID(localeId);
}

QString OutlineLibrary::localeId()
{
    return state().localeId;
}

QString OutlineLibrary::helpfile()
{
    return state().helpfile;
}

std::shared_ptr<common::Resources> OutlineLibrary::resources()
{
    return resourcesGlobal().GetResources();
}

QString OutlineLibrary::text(const QString& id)
{
    return resources()->ItemValue(id);
}

QString OutlineLibrary::commandText(const QString& id)
{
    return resources()->resources(QStringLiteral("outline"))->ItemValue(id);
}

QFont OutlineLibrary::SystemFont(qint32 kind)
{
    switch (kind) {
    case 0:
        return QApplication::font("QMenu");
    case 1:
        return QApplication::font("QStatusBar");
    case 2:
        return QApplication::font("QMessageBox");
    case 3:
        return QFontDatabase::systemFont(QFontDatabase::TitleFont);
    case 4:
        return QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    case 5:
        return QApplication::font("QAbstractItemView");
    default:
        return QFont();
    }
}

// The sign is flipped: a height of -16 at 96 dots per inch is -16 / 1.333 = -12 and returns 12,
// while a positive height gives a negative size. dotsPerInch must not be zero.
qint32 OutlineLibrary::fontPointSize(qint32 height, qint32 dotsPerInch)
{
    const float perPoint = float(dotsPerInch) / 72.0f;
    return -qint32(std::nearbyint(float(height) / perPoint));
}

QString OutlineLibrary::NewGUID(bool withBraces)
{
    const QUuid uuid = QUuid::createUuid();
    return withBraces ? uuid.toString(QUuid::WithBraces).toUpper() : uuid.toString(QUuid::Id128).toUpper();
}

bool OutlineLibrary::askYesNo(const QString& prompt, const QString& title)
{
    if (state().asker)
        return state().asker(prompt, title);
    // Only Yes counts as consent; closing the box in another way gives false.
    return common::PlainMessageBox::question(
               QApplication::activeWindow(), title, prompt, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void OutlineLibrary::setYesNoAsker(YesNoAsker asker)
{
    state().asker = std::move(asker);
}

void OutlineLibrary::tell(const QString& message, const QString& title)
{
    if (state().teller) {
        state().teller(message, title);
        return;
    }
    common::PlainMessageBox::information(QApplication::activeWindow(), title, message);
}

void OutlineLibrary::setTeller(Teller teller)
{
    state().teller = std::move(teller);
}

} // namespace WXN8_Outline
