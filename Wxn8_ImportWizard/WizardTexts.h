#pragma once

#include <QtCore/QString>

namespace Wxn8_ImportWizard {

/** The library's texts: "ImportWizard.xml" beside the library, under the one locale the library keeps. */
namespace WizardTexts {

void setLocale(const QString& localeId);
QString locale();
QString libraryFolder();
/** A text of a group ("" for the top level), empty when missing. */
QString text(const QString& group, const QString& id);
/** A text of a group inside a group, empty when missing. */
QString text(const QString& group, const QString& inner, const QString& id);
/** The caption of the wizard and of its message boxes. */
QString title();
/** An information box under the library's title. */
void inform(const QString& group, const QString& id);

} // namespace WizardTexts

} // namespace Wxn8_ImportWizard
