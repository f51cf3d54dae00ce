#pragma once

#include <QtCore/QString>

namespace WXN8_Template {

/**
 * Questions the template library asks the user. The program installs its dialogs; a test installs answers.
 * Without an installed hook every question is answered no.
 */
class TemplateHooks
{
public:
    virtual ~TemplateHooks() = default;

    /** Import found the template `templateId` installed already: may it be replaced? */
    virtual bool confirmReplaceTemplate(const QString& templateId) = 0;

    static TemplateHooks* installed();
    /** Installs `hooks` (nullptr: none) and returns the previous one. */
    static TemplateHooks* install(TemplateHooks* hooks);
};

} // namespace WXN8_Template
