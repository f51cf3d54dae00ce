#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace WXN8_Update {

/** The update manager's texts ("Update.xml" beside its library, or a folder set for them), by id. */
namespace UpdateTexts {

QString text(const QString& id);
/** The texts' locale ("en-us" until set). */
void setLocale(const QString& locale);
/** A folder searched before the library's own; empty for none. */
void setFolder(const QString& folder);
/** "Not installed: " and the reason `whyId`, with each "#name#" of the reason replaced. */
QString refusal(const QString& whyId, const QList<std::pair<QString, QString>>& values = {});
/** True for a text that `refusal` made. */
bool isRefusal(const QString& text);
/** True for a "Could not check" text that says why ("couldnotcheck"). */
bool isCheckFailure(const QString& text);

} // namespace UpdateTexts
} // namespace WXN8_Update
