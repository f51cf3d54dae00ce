#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>

namespace Wxn8_SettingRZK {

/**
 * Tailors the library's resource document to the open plan and the running edition: removes elements whose
 * `setting` conditions fail, keeps the variant written for the running region or product in place of its general
 * element, and fills the text macros of CDATA texts (SrSetting, SrOtherSetting, SrIf, SrExcel). Values from the
 * plan go into the texts HTML-escaped, so a value never becomes markup, a link or another macro.
 */
class SuperResources
{
public:
    SuperResources() = default;

    /**
     * Filters the whole document that holds `node`, then expands the macros of the CDATA texts under `node`. A
     * null node changes nothing (the template is still read first).
     */
    void Evaluate(platform::xml::XmlNode& node);

    /** The text with its macros filled and its line ends made CR LF and tabs removed. */
    QString expandedText(const QString& text) const;

    /** The running region: the part of the locale after its first "-", up to a second one. */
    static QString regionOf(const QString& locale);

private:
    QString expandMacros(QString text) const;
    QString replacement(const QString& name, const QString& macro, bool& readable) const;

    QString m_region;
    QString m_product;
};

} // namespace Wxn8_SettingRZK
