#pragma once

// What the sources of the accounting exchange share; included by them only.

#include "WXN8_AcctgTables/Subtotals.h"

#include "platform/xml/XmlDocument.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_QB2004::detail {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kMarginTable = QStringLiteral("20000000000000000000000000002090");

/** The text of an error message of the library's texts. */
QString errorText(const QString& id);

/**
 * What a request processor's error says: its number and description, or, when it gave no description (a
 * processor that stopped answering), its number and that it stopped answering.
 */
QString processorErrorText(qint32 number, const QString& description);

/** The text of the node found by `path` under `node`; empty when either is missing. */
QString childText(const platform::xml::XmlNode& node, const QString& path);

/** One month-sum record for each top-level account (or every employee) of a list reply. */
std::unique_ptr<WXN8_AcctgTables::SubtotalsSet> buildSubtotalsList(const platform::xml::XmlDocument& list,
                                                                   bool employees);

} // namespace WXN8_QB2004::detail
