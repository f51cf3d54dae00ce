/*
 * Looks menu keys up in one table that pairs a key name with the viewer's test and action for it.
 * Both entry points go through find, so a new key needs only a new row.
 */
#include "WXN8_App/PageView/EditKeys.h"

#include "WXN8_HTMLViewer/HTMLViewer.h"

namespace WXN8_App::PageView {

using WXN8_HTMLViewer::HTMLViewer;

namespace {

struct Key
{
    const char16_t* name;
    bool (HTMLViewer::*can)();
    void (HTMLViewer::*run)();
    // True makes run ask can first and skip the action on a no; false calls the action without
    // asking.
    bool onlyWhenPossible;
};

const Key kKeys[] = {
    {u"edit_clear", &HTMLViewer::CanClear, &HTMLViewer::Clear, true},
    {u"edit_copy", &HTMLViewer::CanCopy, &HTMLViewer::Copy, false},
    {u"edit_cut", &HTMLViewer::CanCut, &HTMLViewer::Cut, true},
    {u"edit_paste", &HTMLViewer::CanPaste, &HTMLViewer::Paste, false},
    {u"edit_selectall", &HTMLViewer::CanSelectAll, &HTMLViewer::SelectAll, false},
    {u"edit_undo", &HTMLViewer::CanUndo, &HTMLViewer::Undo, false},
    {u"edit_redo", &HTMLViewer::CanRedo, &HTMLViewer::Redo, false},
};

const Key* find(const QString& key)
{
    // The table's names are lower case, and a new row's must be too, or no key would match it.
    const QString lower = key.toLower();
    for (const Key& k : kKeys) {
        if (lower == QStringView(k.name))
            return &k;
    }
    return nullptr;
}

} // namespace

bool EditKeys::available(HTMLViewer& viewer, const QString& key)
{
    const Key* k = find(key);
    return k && (viewer.*(k->can))();
}

std::optional<QVariant> EditKeys::run(HTMLViewer& viewer, const QString& key)
{
    const Key* k = find(key);
    if (!k)
        return std::nullopt;
    if (!k->onlyWhenPossible || (viewer.*(k->can))())
        (viewer.*(k->run))();
    return QVariant(true);
}

} // namespace WXN8_App::PageView
