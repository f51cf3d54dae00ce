// The editing page's own machinery, run in the program's script world of a page that runs no script of its
// own. C++ reaches it through __wxe.call(request) with one request per operation; the page reports events
// through console messages that begin with a token.
// WebEditSurface.cpp joins this part and the others that follow it in order into one function scope.
(function () {
'use strict';
if (window.__wxe) return;
var token = '@TOKEN@';
function say(kind, data) { console.log(token + ' ' + kind + ' ' + JSON.stringify(data === undefined ? null : data)); }

// ---------------------------------------------------------------------------------------------------------------
// Element classes
var BLOCKS = new Set(['ADDRESS', 'BLOCKQUOTE', 'BODY', 'CAPTION', 'CENTER', 'DD', 'DIR', 'DIV', 'DL', 'DT',
    'FIELDSET', 'FORM', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'HR', 'LI', 'MENU', 'OL', 'P', 'PRE', 'TABLE',
    'TBODY', 'TD', 'TFOOT', 'TH', 'THEAD', 'TR', 'UL']);
var VOIDS = new Set(['AREA', 'BASE', 'BR', 'COL', 'EMBED', 'HR', 'IMG', 'INPUT', 'LINK', 'META', 'PARAM',
    'SOURCE', 'TRACK', 'WBR']);
// Blocks that hold only inline content.
var PARAGRAPHS = new Set(['P', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'PRE', 'ADDRESS', 'DT']);
// Blocks that show an empty line only through a placeholder.
var LINES = new Set(['P', 'DIV', 'LI', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'TD', 'TH', 'DT', 'DD', 'ADDRESS',
    'CENTER', 'BLOCKQUOTE', 'PRE']);
// Elements whose alignment is written as the align attribute.
var ALIGNED = new Set(['P', 'DIV', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'TD', 'TH', 'TR', 'CAPTION']);
// Inline formats that show nothing when empty.
var FORMATS = new Set(['B', 'STRONG', 'I', 'EM', 'U', 'S', 'STRIKE', 'SUB', 'SUP', 'FONT', 'SPAN']);
// Elements that never belong in a text: their content goes with them.
var BANNED = new Set(['SCRIPT', 'STYLE', 'LINK', 'META', 'IFRAME', 'FRAME', 'FRAMESET', 'OBJECT', 'EMBED',
    'APPLET', 'BASE', 'NOSCRIPT', 'TEMPLATE', 'TITLE', 'SVG', 'MATH', 'AUDIO', 'VIDEO', 'PORTAL']);
// Elements that are never made through the document: what would run or load.
var UNMADE = new Set(['SCRIPT', 'IFRAME', 'FRAME', 'FRAMESET', 'OBJECT', 'EMBED', 'APPLET', 'LINK', 'META',
    'STYLE', 'PORTAL', 'SVG', 'MATH', 'AUDIO', 'VIDEO', 'TEMPLATE', 'NOSCRIPT']);
var URL_ATTRIBUTES = ['href', 'src', 'action', 'formaction', 'background', 'lowsrc', 'dynsrc', 'poster',
    'xlink:href', 'data', 'codebase', 'cite', 'longdesc', 'usemap'];

function isElement(n) { return !!n && n.nodeType === 1; }
function isText(n) { return !!n && n.nodeType === 3; }
function isBlock(n) { return isElement(n) && BLOCKS.has(n.tagName); }
function isVoid(n) { return isElement(n) && VOIDS.has(n.tagName); }
function isInline(n) { return isText(n) || (isElement(n) && !BLOCKS.has(n.tagName)); }
function root() { return document.body; }
function inPre(n) {
    var e = n.parentElement;
    return !!e && e.closest('pre, textarea') !== null;
}

// ---------------------------------------------------------------------------------------------------------------
// White space. The loader and the writer apply the same rules, so that the stored text reads back to itself:
// runs of white space become one blank, and white space at a block's edges goes.
var COLLAPSIBLE = /[ \t\n\r\f]+/g;
function isCollapsible(c) { return c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f'; }
// Whether the content next to this node (forward or back) ends at a block boundary.
function atBoundary(n, forward) {
    for (var m = n; m; m = m.parentNode) {
        var s = forward ? m.nextSibling : m.previousSibling;
        while (s && (s.nodeType === 8 || (isText(s) && s.data === ''))) s = forward ? s.nextSibling : s.previousSibling;
        if (s) return isBlock(s) || (isElement(s) && s.tagName === 'BR' && !forward);
        var p = m.parentNode;
        if (!p || p.nodeType !== 1 || isBlock(p) || p === root()) return true;
    }
    return true;
}
// The text just before this one on its line, through inline elements; null at a line's start.
function precedingText(t) {
    var n = t;
    for (;;) {
        while (n && !n.previousSibling) {
            n = n.parentNode;
            if (!n || !isElement(n) || isBlock(n) || n === root()) return null;
        }
        if (!n) return null;
        n = n.previousSibling;
        for (;;) {
            if (isText(n)) {
                if (n.data !== '') return n;
                break;
            }
            if (!isElement(n) || BANNED.has(n.tagName)) break;
            if (isBlock(n) || isVoid(n)) return null;
            if (!n.lastChild) break;
            n = n.lastChild;
        }
    }
}
// Settled texts, kept while one pass over the tree runs (the writer and the text model ask often).
var settledTexts = null;
function withSettledTexts(f) {
    var outer = settledTexts === null;
    if (outer) settledTexts = new Map();
    try { return f(); } finally { if (outer) settledTexts = null; }
}
function normalText(t) {
    if (settledTexts !== null) {
        var known = settledTexts.get(t);
        if (known !== undefined) return known;
        known = settleText(t);
        settledTexts.set(t, known);
        return known;
    }
    return settleText(t);
}
function settleText(t) {
    var s = t.data;
    if (inPre(t)) return s;
    s = s.replace(COLLAPSIBLE, ' ');
    if (s.charAt(0) === ' ') {
        // A blank after a blank of the text before shows as one.
        var before = atBoundary(t, false) ? null : precedingText(t);
        if (atBoundary(t, false) || (before && isCollapsible(before.data.charAt(before.data.length - 1))))
            s = s.slice(1);
    }
    if (s.charAt(s.length - 1) === ' ' && atBoundary(t, true)) s = s.slice(0, -1);
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Styles
function parseStyle(text) {
    var out = [];
    if (!text) return out;
    var depth = 0, quote = '', start = 0, parts = [];
    for (var i = 0; i < text.length; ++i) {
        var c = text[i];
        if (quote) { if (c === quote) quote = ''; continue; }
        if (c === '"' || c === "'") quote = c;
        else if (c === '(') ++depth;
        else if (c === ')') depth = Math.max(0, depth - 1);
        else if (c === ';' && depth === 0) { parts.push(text.slice(start, i)); start = i + 1; }
    }
    parts.push(text.slice(start));
    parts.forEach(function (p) {
        var colon = p.indexOf(':');
        if (colon < 0) return;
        var name = p.slice(0, colon).trim().toLowerCase();
        var value = p.slice(colon + 1).trim();
        if (name && value) out.push([name, value]);
    });
    return out;
}
function writeStyle(decls) {
    return decls.map(function (d) { return d[0].toUpperCase() + ': ' + d[1]; }).join('; ');
}
function cssName(name) {
    if (name.indexOf('-') >= 0) return name.toLowerCase();
    return (name.charAt(0).toLowerCase() + name.slice(1)).replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); });
}
function hex2(n) { return ('0' + Math.max(0, Math.min(255, n | 0)).toString(16)).slice(-2); }
// "rgb(255, 0, 0)" or "#f00" as "#ff0000"; other texts unchanged.
function colorText(value) {
    var v = String(value).trim();
    var m = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)/i.exec(v);
    if (m) return '#' + hex2(+m[1]) + hex2(+m[2]) + hex2(+m[3]);
    m = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(v);
    if (m) return ('#' + m[1] + m[1] + m[2] + m[2] + m[3] + m[3]).toLowerCase();
    return v;
}
var SIZE_KEYWORDS = {'xx-small': 1, 'x-small': 1, 'small': 2, 'medium': 3, 'large': 4, 'x-large': 5,
    'xx-large': 6, 'xxx-large': 7, '-webkit-xxx-large': 7};
// A CSS font size as the HTML font size 1 to 7, or 0 when it has none.
function fontSizeNumber(value) {
    var v = String(value).trim().toLowerCase();
    if (v in SIZE_KEYWORDS) return SIZE_KEYWORDS[v];
    var m = /^([\d.]+)(px|pt)$/.exec(v);
    if (!m) return 0;
    var px = m[2] === 'pt' ? parseFloat(m[1]) * 4 / 3 : parseFloat(m[1]);
    var steps = [10, 13, 16, 18, 24, 32, 48];
    for (var i = 0; i < steps.length - 1; ++i) if (px < (steps[i] + steps[i + 1]) / 2) return i + 1;
    return 7;
}
function familyText(value) {
    return String(value).split(',').map(function (f) { return f.trim().replace(/^["']|["']$/g, ''); })
        .filter(function (f) { return f; }).join(', ');
}
