/*
 * Supplies the script through which a host works with the objects of a page. Inside the page it
 * sets up window.__wxn, whose functions read, set and call members, list collections and frames,
 * and report which edit commands apply. Objects go out as numbered handles made by ref() and come
 * back through target(), while simple values travel as they are. In the other direction, listeners
 * on the document report right clicks and clicked links as console messages that begin with a
 * token. bridgeScript() puts that token into the text.
 */
#include "platform/html/BridgeScript.h"

namespace platform::html {

namespace {

// Handle 0 is always the current top document. Other handles are valid for the document (docId) that made them.
const char16_t kSource[] = uR"JS((function () {
if (window.__wxn) return;
var token = '@TOKEN@';
var docId = Math.random().toString(36).slice(2);
var objs = [document];
var ids = new Map([[document, 0]]);
var nameCache = new Map();
var lastEvent = null;
function say(kind, text) { console.log(token + ' ' + kind + ' ' + text); }
// Objects of frames come from other script realms: they are recognised by their traits, not their classes.
function isWindow(o) { return !!o && o.window === o; }
function isDocument(o) { return !!o && o.nodeType === 9; }
function isElement(o) { return !!o && o.nodeType === 1; }
function isBody(o) { return isElement(o) && o.tagName === 'BODY'; }
function isLocation(o) { return !!o && typeof o.href === 'string' && typeof o.reload === 'function'; }
function isList(o) {
    return !!o && typeof o === 'object' && typeof o.length === 'number' && !isWindow(o) && !isElement(o);
}
function ref(o) {
    if (o === null) return {t: 'n'};
    if (o === undefined) return {t: 'u'};
    var t = typeof o;
    if (t === 'string' || t === 'number' || t === 'boolean') return {t: 'v', v: o};
    if (t === 'function') return {t: 'f'};
    var h = ids.get(o);
    if (h === undefined) { h = objs.length; objs.push(o); ids.set(o, h); }
    return {t: 'o', h: h, d: docId, l: isList(o)};
}
function target(h, d) {
    if (h === 0) return document;
    if (d !== docId || h >= objs.length) throw new Error('stale');
    return objs[h];
}
function arg(a) { return (a && typeof a === 'object' && 'h' in a) ? target(a.h, a.d) : a; }
// Member names from the case-insensitive caller, spelled as the object has them.
function resolve(o, name) {
    if (name in o) return name;
    var lower = name.toLowerCase();
    var key = (o.constructor ? o.constructor.name : '') + '.' + lower;
    var known = nameCache.get(key);
    if (known !== undefined) return known;
    for (var k in o) { if (k.toLowerCase() === lower) { nameCache.set(key, k); return k; } }
    nameCache.set(key, name);
    return name;
}
function byId(doc, id) {
    var found = doc.getElementById(id);
    if (found) return found;
    var lower = String(id).toLowerCase();
    var all = doc.querySelectorAll('[id]');
    for (var i = 0; i < all.length; ++i) if (all[i].id.toLowerCase() === lower) return all[i];
    return null;
}
var margins = {leftmargin: 'marginLeft', rightmargin: 'marginRight', topmargin: 'marginTop', bottommargin: 'marginBottom'};
// Older members that pages and hosts use, answered in today's terms.
function special(o, lower, args, put, value) {
    if (isDocument(o)) {
        if (lower === 'getelementbyid' && !put) return {r: byId(o, args[0])};
        if (lower === 'frames' && !put) return {r: Array.from(o.defaultView ? o.defaultView.frames : [])};
        if (lower === 'parentwindow' && !put) return {r: o.defaultView};
    }
    if (isWindow(o) && lower === 'event' && !put) return {r: lastEvent};
    if (isBody(o)) {
        if (lower === 'bgcolor') {
            if (put) { o.style.backgroundColor = value; return {r: undefined}; }
            return {r: o.style.backgroundColor || o.getAttribute('bgcolor') || ''};
        }
        if (lower === 'scroll') {
            var hide = String(value).toLowerCase() === 'no';
            if (put) {
                o.style.overflow = hide ? 'hidden' : '';
                o.ownerDocument.documentElement.style.overflow = hide ? 'hidden' : '';
                return {r: undefined};
            }
            return {r: o.style.overflow === 'hidden' ? 'no' : 'auto'};
        }
        if (lower in margins) {
            if (put) { o.style[margins[lower]] = parseInt(value, 10) + 'px'; return {r: undefined}; }
            return {r: parseInt(getComputedStyle(o)[margins[lower]], 10) || 0};
        }
        if (lower === 'doscroll' && !put) { o.ownerDocument.defaultView.scrollTo(0, 0); return {r: undefined}; }
        if (lower === 'all' && !put) return {r: o.getElementsByTagName('*')};
    }
    if (isWindow(o) && lower === 'location' && !put) return {r: o.location};
    return null;
}
function member(h, d, name, args, put, value) {
    try {
        var o = target(h, d);
        args = (args || []).map(arg);
        var lower = String(name).toLowerCase();
        var s = special(o, lower, args, put, value);
        if (s) {
            var r = s.r;
            if (args.length && isList(r) && lower !== 'getelementbyid') r = r.item ? r.item(args[0]) : r[args[0]];
            return ref(r);
        }
        if (name === '') {
            if (isList(o) && args.length) return ref(typeof o.item === 'function' ? o.item(args[0]) : o[args[0]]);
            if (isLocation(o)) return ref(o.href);
            if ('value' in o) return ref(o.value);
            return ref(o);
        }
        var k = resolve(o, name);
        if (put) { o[k] = arg(value); return {t: 'u'}; }
        var v = o[k];
        if (typeof v === 'function') return ref(v.apply(o, args));
        if (args.length && v !== null && typeof v === 'object') {
            return ref(typeof v.item === 'function' ? v.item(args[0]) : v[args[0]]);
        }
        return ref(v);
    } catch (e) {
        return {t: 'x', m: String(e && e.message || e)};
    }
}
function items(h, d) {
    try { return Array.from(target(h, d)).map(ref); } catch (e) { return []; }
}
function frames() {
    return Array.from(window.frames).map(function (w) {
        try { return {name: w.name, url: w.location.href, path: w.location.pathname}; }
        catch (e) { return {name: '', url: '', path: ''}; }
    });
}
function editable(el) {
    if (!el) return false;
    if (el.isContentEditable) return true;
    if (el instanceof HTMLTextAreaElement) return !el.readOnly && !el.disabled;
    if (el instanceof HTMLInputElement) {
        return !el.readOnly && !el.disabled && /^(text|search|url|tel|password|email|number|)$/i.test(el.type);
    }
    return false;
}
function hasSelection(el) {
    if (el && (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement)) {
        try { return el.selectionStart !== el.selectionEnd; } catch (e) { return false; }
    }
    var sel = window.getSelection();
    return !!sel && !sel.isCollapsed && sel.toString().length > 0;
}
function commandState() {
    var el = document.activeElement;
    var edit = editable(el);
    var q = function (c) { try { return document.queryCommandEnabled(c); } catch (e) { return false; } };
    var selected = hasSelection(el);
    return {copy: selected, cut: selected && edit, paste: edit, del: selected && edit,
            undo: edit && q('undo'), redo: edit && q('redo'),
            selectall: !!(document.body && (document.body.textContent.length > 0 || edit))};
}
window.__wxn = {member: member, items: items, frames: frames, commandState: commandState,
                exec: function (c) { return document.execCommand(c); }};
document.addEventListener('contextmenu', function (e) { lastEvent = e; e.preventDefault(); }, true);
document.addEventListener('mouseup', function (e) {
    lastEvent = e;
    if (e.button === 2 && window === window.top) { say('popup', e.clientX + ' ' + e.clientY); e.preventDefault(); }
}, true);
document.addEventListener('click', function (e) {
    lastEvent = e;
    var a = e.target && e.target.closest ? e.target.closest('a[href]') : null;
    if (!a) return;
    var href = a.getAttribute('href');
    if (/^\s*javascript:/i.test(href)) {
        e.preventDefault();
        say('script', JSON.stringify({url: href.trim(), target: a.target || ''}));
    } else if (/^\s*https?:/i.test(href)) {
        // Web links are offered as the page wrote them, before the engine tidies the address.
        e.preventDefault();
        say('link', JSON.stringify({url: href.trim(), target: a.target || ''}));
    }
}, true);
})();
)JS";

} // namespace

// In the script, member() answers reads, writes and calls alike. It asks special() first, so older
// names such as "bgcolor" on a body win over what the object itself has: setting "leftmargin" to
// "12" sets marginLeft to "12px", and reading it gives the number 12. An empty name stands for an
// object's default: an item of a list, the address of a location, or its value. Other names go
// through resolve(), which takes an exact match first and then one that differs in case. Errors do
// not leave member(); they come back as {t: 'x'} with the message.
QString bridgeScript(const QString& token)
{
    // Copies the text up to its closing zero, so the constant stays as it is for the next call. A
    // second run in the same window ends at once if window.__wxn is set, which keeps handles valid
    // and listeners from being added twice. Handles start with the document as 0, so the first
    // other object gets 1, and gets 1 again whenever it is returned, thanks to the ids map. A new
    // document draws a new docId: an old handle 1 then makes member() answer with the error
    // "stale" and items() with an empty list, while 0 still works.
    QString source = QString::fromUtf16(kSource);
    // The token lands between single quotes in the script, so it must hold no quote, backslash or
    // line break. It starts each message, followed by a kind and a text: with the token "k7", a
    // right button released at 10, 20 in the top window logs "k7 popup 10 20". The kinds "script"
    // and "link" carry JSON with the url and the target of the clicked link. For these the page's
    // own navigation is cancelled, so following the link is up to the host; links such as "#part"
    // are not reported and act as usual.
    source.replace(QStringLiteral("@TOKEN@"), token);
    return source;
}

} // namespace platform::html
