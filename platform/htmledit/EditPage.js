// The editing page's own machinery, run in the program's script world of a page that runs no script of its
// own. C++ reaches it through __wxe.call(request) with one request per operation; the page reports events
// through console messages that begin with a token.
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

// ---------------------------------------------------------------------------------------------------------------
// The stored-text writer: capitals for tags and style properties, CR LF before block tags, &nbsp;, inline
// styles as B/I/U/STRIKE/SUB/SUP/FONT, alignment as align, and structures the parser would rebuild made flat.
function escapeText(s) {
    return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
}
function escapeAttribute(s) {
    return s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
        .replace(/\u00a0/g, '&nbsp;');
}
function Writer() { this.parts = []; this.empty = true; }
Writer.prototype.put = function (s) { if (s) { this.parts.push(s); this.empty = false; } };
Writer.prototype.text = function () { return this.parts.join(''); };

// What an element's inline style says in tags: [wrappers outside in, remaining declarations, font attributes].
function inlineFormats(el, decls) {
    var tags = [], rest = [], font = {};
    decls.forEach(function (d) {
        var name = d[0], value = d[1], v = value.toLowerCase();
        if (name === 'font-weight') {
            if (v === 'bold' || v === 'bolder' || parseInt(v, 10) >= 600) tags.push('B');
            else rest.push(d);
        } else if (name === 'font-style') {
            if (v === 'italic' || v === 'oblique') tags.push('I'); else rest.push(d);
        } else if (name === 'text-decoration' || name === 'text-decoration-line') {
            var kept = false;
            if (/underline/.test(v)) { tags.push('U'); kept = true; }
            if (/line-through/.test(v)) { tags.push('STRIKE'); kept = true; }
            if (!kept) rest.push(d);
        } else if (name === 'vertical-align' && (v === 'super' || v === 'sub')) {
            tags.push(v === 'super' ? 'SUP' : 'SUB');
        } else if (name === 'font-family') {
            font.face = familyText(value);
        } else if (name === 'color') {
            font.color = colorText(value);
        } else if (name === 'font-size' && fontSizeNumber(value)) {
            font.size = String(fontSizeNumber(value));
        } else {
            rest.push(d);
        }
    });
    return [tags, rest, font];
}

function attributeList(el) {
    var list = [];
    for (var i = 0; i < el.attributes.length; ++i) {
        var a = el.attributes[i];
        list.push([a.name.toLowerCase(), a.value]);
    }
    return list;
}
function writeAttributes(w, list) {
    list.forEach(function (a) { w.put(' ' + a[0] + '="' + escapeAttribute(a[1]) + '"'); });
}

// The element's single child that is a BR, when it has nothing else of substance.
function onlyBreak(el) {
    var found = null;
    for (var c = el.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 8) continue;
        if (isText(c)) { if (normalText(c) !== '') return null; continue; }
        if (isElement(c) && c.tagName === 'BR' && !found) { found = c; continue; }
        return null;
    }
    return found;
}
// A BR at the end of a block after other content shows nothing: the line ends there anyway.
function isTrailingBreak(br) {
    if (!isElement(br) || br.tagName !== 'BR') return false;
    var parent = br.parentNode;
    if (!parent || !isBlock(parent) || parent === root()) return false;
    for (var n = br.nextSibling; n; n = n.nextSibling) {
        if (n.nodeType === 8 || (isText(n) && normalText(n) === '')) continue;
        return false;
    }
    var p = br.previousSibling;
    while (p && (p.nodeType === 8 || (isText(p) && normalText(p) === ''))) p = p.previousSibling;
    return !!p && !(isElement(p) && p.tagName === 'BR') && !isBlock(p);
}
function hasBlockChild(el) {
    for (var c = el.firstChild; c; c = c.nextSibling) if (isBlock(c)) return true;
    return false;
}

function writeNode(n, w) {
    if (isText(n)) {
        var t = normalText(n);
        if (t) w.put(escapeText(t));
        return;
    }
    if (!isElement(n)) return;
    var tag = n.tagName;
    if (BANNED.has(tag)) return;
    if (tag === 'BR' && isTrailingBreak(n)) return;
    if (FORMATS.has(tag) && !hasContentOrBreak(n)) return;
    var attrs = attributeList(n).filter(function (a) {
        return a[0] !== 'contenteditable' && !/^on/.test(a[0]) && !/^data-wxe/.test(a[0]);
    });
    var style = null;
    attrs = attrs.filter(function (a) { if (a[0] === 'style') { style = a[1]; return false; } return true; });
    var decls = parseStyle(style);
    if (tag === 'S') tag = 'STRIKE';

    // Alignment of blocks goes to the align attribute.
    if (ALIGNED.has(tag)) {
        var align = null;
        decls = decls.filter(function (d) {
            if (d[0] === 'text-align') { align = d[1].toLowerCase(); return false; }
            return true;
        });
        if (align === 'start') align = 'left';
        if (align === 'end') align = 'right';
        if (align) {
            var at = attrs.findIndex(function (a) { return a[0] === 'align'; });
            if (at >= 0) attrs[at] = ['align', align]; else attrs.push(['align', align]);
        }
    }

    // Inline styles become the tags that other readers of the text understand.
    var wrappers = [];
    if (tag === 'SPAN' || tag === 'FONT') {
        var f = inlineFormats(n, decls);
        decls = f[1];
        var font = f[2];
        if (tag === 'FONT') {
            ['face', 'size', 'color'].forEach(function (name) {
                var at = attrs.findIndex(function (a) { return a[0] === name; });
                if (name in font) {
                    if (at >= 0) attrs[at] = [name, font[name]]; else attrs.push([name, font[name]]);
                } else if (at >= 0 && name === 'color') {
                    attrs[at] = ['color', colorText(attrs[at][1])];
                }
            });
            font = {};
        }
        var fontAttrs = [];
        ['face', 'size', 'color'].forEach(function (name) { if (name in font) fontAttrs.push([name, font[name]]); });
        if (fontAttrs.length) wrappers.push(['FONT', fontAttrs]);
        f[0].forEach(function (t) { wrappers.push([t, []]); });
        if (tag === 'SPAN' && !decls.length && !attrs.length) tag = null;
    }
    if (decls.length) attrs.push(['style', writeStyle(decls)]);

    // A paragraph holding blocks cannot be read back as one: its inline runs become paragraphs of their own.
    if (tag && PARAGRAPHS.has(tag) && hasBlockChild(n)) {
        var run = [];
        var flush = function () {
            var some = run.some(function (c) { return !(isText(c) && normalText(c) === ''); });
            if (some) {
                if (!w.empty) w.put('\r\n');
                w.put('<' + tag); writeAttributes(w, attrs); w.put('>');
                run.forEach(function (c) { writeNode(c, w); });
                w.put('</' + tag + '>');
            }
            run = [];
        };
        for (var c = n.firstChild; c; c = c.nextSibling) {
            if (isBlock(c)) { flush(); writeNode(c, w); } else run.push(c);
        }
        flush();
        return;
    }

    wrappers.forEach(function (wr) { w.put('<' + wr[0]); writeAttributes(w, wr[1]); w.put('>'); });
    if (tag) {
        if (isBlock(n) && !w.empty) w.put('\r\n');
        w.put('<' + tag);
        writeAttributes(w, attrs);
        w.put('>');
    }
    if (!VOIDS.has(n.tagName)) {
        if (LINES.has(n.tagName) && onlyBreak(n)) w.put('&nbsp;');
        else for (var ch = n.firstChild; ch; ch = ch.nextSibling) writeNode(ch, w);
        if (tag) w.put('</' + tag + '>');
    }
    for (var i = wrappers.length - 1; i >= 0; --i) w.put('</' + wrappers[i][0] + '>');
}
function innerMarkup(n) {
    return withSettledTexts(function () {
        var w = new Writer();
        for (var c = n.firstChild; c; c = c.nextSibling) writeNode(c, w);
        return w.text();
    });
}
function outerMarkup(n) {
    return withSettledTexts(function () { var w = new Writer(); writeNode(n, w); return w.text(); });
}

// ---------------------------------------------------------------------------------------------------------------
// Making markup inert and loading it. Nothing of a loaded text may run or call out: scripts and their kin go,
// event attributes go, script addresses go.
function isScriptUrl(v) {
    return /^\s*(javascript|vbscript|livescript|mocha)\s*:/i.test(String(v).replace(/[\u0000-\u001f]/g, ''));
}
function cleanElement(el) {
    var names = [];
    for (var i = 0; i < el.attributes.length; ++i) names.push(el.attributes[i].name);
    names.forEach(function (name) {
        var lower = name.toLowerCase();
        var value = el.getAttribute(name);
        if (/^on/.test(lower) || lower === 'srcdoc' || lower === 'contenteditable' || lower === 'srcset'
            || lower === 'ping' || lower === 'is' || /^data-wxe/.test(lower)) {
            el.removeAttribute(name);
        } else if (URL_ATTRIBUTES.indexOf(lower) >= 0 && isScriptUrl(value)) {
            el.removeAttribute(name);
        } else if (lower === 'style' && /expression\s*\(|behavior\s*:|-moz-binding|javascript:/i.test(value)) {
            el.removeAttribute(name);
        }
    });
}
function cleanTree(top) {
    var doomed = [];
    var walker = document.createTreeWalker(top, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeType === 8 || BANNED.has(n.tagName)) doomed.push(n); else cleanElement(n);
    }
    doomed.forEach(function (n) { if (n.parentNode) n.parentNode.removeChild(n); });
}
// White space as the writer sees it, and empty lines as the editor shows them (a placeholder BR).
function settleTree(top) {
    var texts = [], lines = [];
    var walker = document.createTreeWalker(top, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        if (isText(n)) texts.push(n);
        else if (LINES.has(n.tagName)) lines.push(n);
    }
    // All texts are settled from the same tree, then changed.
    var settled = texts.map(normalText);
    texts.forEach(function (t, i) {
        if (settled[i] === '') { if (t.parentNode) t.parentNode.removeChild(t); } else if (settled[i] !== t.data) t.data = settled[i];
    });
    lines.forEach(function (el) {
        var only = null, count = 0;
        for (var c = el.firstChild; c; c = c.nextSibling) { ++count; only = c; }
        if (count === 1 && isText(only) && only.data === '\u00a0') el.replaceChild(document.createElement('br'), only);
    });
}
function parseInert(html, context) {
    var t = document.createElement('template');
    t.innerHTML = String(html);
    cleanTree(t.content);
    return t.content;
}
function loadBody(html) {
    var b = root();
    var fragment = parseInert(html);
    b.replaceChildren(fragment);
    settleTree(b);
    resetUndo();
    noteSelection();
}

// ---------------------------------------------------------------------------------------------------------------
// Undo and redo of our own: the engine's history does not know the changes made through the document, so every
// change goes through snapshots of the body taken before it. Typing is grouped until the caret moves otherwise.
var undoStack = [], redoStack = [], typingGroup = null, restoring = false;
var UNDO_LIMIT = 100;
function pathOf(node) {
    var path = [], b = root();
    while (node && node !== b) {
        var i = 0;
        for (var s = node.previousSibling; s; s = s.previousSibling) ++i;
        path.unshift(i);
        node = node.parentNode;
    }
    return node === b ? path : null;
}
function nodeAt(path) {
    var n = root();
    for (var i = 0; path && i < path.length && n; ++i) n = n.childNodes[path[i]];
    return n || root();
}
function selectionPaths() {
    var s = window.getSelection();
    if (!s || !s.rangeCount) return null;
    var r = s.getRangeAt(0);
    var a = pathOf(r.startContainer), b = pathOf(r.endContainer);
    return a && b ? [a, r.startOffset, b, r.endOffset] : null;
}
function snapshot() {
    return {body: root().cloneNode(true), sel: selectionPaths()};
}
function restore(shot) {
    restoring = true;
    var b = root();
    while (b.firstChild) b.removeChild(b.firstChild);
    var copy = shot.body.cloneNode(true);
    while (copy.firstChild) b.appendChild(copy.firstChild);
    if (shot.sel) {
        try {
            var r = document.createRange();
            r.setStart(nodeAt(shot.sel[0]), shot.sel[1]);
            r.setEnd(nodeAt(shot.sel[2]), shot.sel[3]);
            setSelection(r);
        } catch (e) { /* a snapshot always matches its own tree */ }
    }
    restoring = false;
}
function pushUndo() {
    undoStack.push(snapshot());
    if (undoStack.length > UNDO_LIMIT) undoStack.shift();
    redoStack = [];
}
// Before a change made through the document.
function beginChange() { typingGroup = null; pushUndo(); }
function resetUndo() { undoStack = []; redoStack = []; typingGroup = null; }
function undo() {
    if (!undoStack.length) return false;
    redoStack.push(snapshot());
    restore(undoStack.pop());
    typingGroup = null;
    return true;
}
function redo() {
    if (!redoStack.length) return false;
    undoStack.push(snapshot());
    restore(redoStack.pop());
    typingGroup = null;
    return true;
}
function inputGroup(type) {
    if (/^insertText|^insertReplacementText|^insertCompositionText/.test(type)) return 'text';
    if (/^delete(Content|Word|Soft|Hard)/.test(type)) return 'delete';
    return null;
}

// ---------------------------------------------------------------------------------------------------------------
// Selection
function setSelection(r) {
    var s = window.getSelection();
    s.removeAllRanges();
    s.addRange(r);
}
function selectionRangeOrNull() {
    var s = window.getSelection();
    if (!s || !s.rangeCount) return null;
    return s.getRangeAt(0);
}
// A picture selected whole: the selection holds one element and no text.
function isObject(n) { return isElement(n) && (n.tagName === 'IMG' || n.tagName === 'HR' || n.tagName === 'INPUT'); }
function controlElement(r) {
    if (!r || r.collapsed) return null;
    var top = r.commonAncestorContainer;
    if (isObject(top)) return top;
    if (!isElement(top)) return null;
    var found = null;
    var walker = document.createTreeWalker(top, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        if (!r.intersectsNode(n)) continue;
        if (isText(n)) {
            var from = n === r.startContainer ? r.startOffset : 0;
            var to = n === r.endContainer ? r.endOffset : n.data.length;
            if (to > from) return null;
        } else if (isObject(n)) {
            if (found) return null;
            found = n;
        }
    }
    return found;
}
var lastSelection = '';
function selectionSignature() {
    var r = selectionRangeOrNull();
    if (!r) return '';
    return [pathOf(r.startContainer), r.startOffset, pathOf(r.endContainer), r.endOffset].join('/');
}
function noteSelection() { lastSelection = selectionSignature(); }

// ---------------------------------------------------------------------------------------------------------------
// The text model: the body's text as a row of units (characters, paragraph breaks, line breaks, pictures), each
// tied to its place in the tree. Built on demand and dropped at every change.
var model = null;
var watcher = new MutationObserver(function () { model = null; });
watcher.observe(document, {subtree: true, childList: true, characterData: true});

// Kinds of units: a character, a paragraph break, a line break, a picture or other object.
var CHAR = 1, BREAK = 2, LINE = 3, OBJECT = 4;
function buildModel() {
    var kind = [], node = [], off = [], chunks = [];
    var blocks = new Map();   // unit index of a break -> the block it enters, when there is one
    var first = new Map();    // node -> unit index where it starts (before its own break)
    var pending = null;       // a break due before the next unit: {blk: block entered or null}
    function push(k, n, o, ch) { kind.push(k); node.push(n); off.push(o); chunks.push(ch); }
    function flush() {
        if (pending && kind.length) {
            if (pending.blk) blocks.set(kind.length, pending.blk);
            push(BREAK, null, 0, '\n');
        }
        pending = null;
    }
    function walk(n) {
        if (isText(n)) {
            var s = n.data, pre = inPre(n);
            var keep = pre ? null : normalText(n);
            if (!pre && keep === '') return;
            // Offsets of the characters that show: runs of blanks count once, blanks at block edges not at all.
            var lead = 0, end = s.length;
            if (!pre) {
                while (lead < s.length && isCollapsible(s[lead])) ++lead;
                if (keep.charAt(0) === ' ' && lead > 0) lead = 0;
                while (end > lead && isCollapsible(s[end - 1])) --end;
                if (keep.charAt(keep.length - 1) === ' ' && end < s.length) end = s.length;
            }
            if (lead < end && pending) flush();
            var startIndex = kind.length, kept = '';
            if (pre || !/[\t\n\r\f]| {2}/.test(s.slice(lead, end))) {
                // Nothing merges: every character is a unit.
                kept = s.slice(lead, end);
                for (var j = lead; j < end; ++j) { kind.push(CHAR); node.push(n); off.push(j); }
                chunks.push(kept);
                first.set(n, startIndex);
                return;
            }
            for (var i = lead; i < end; ++i) {
                var ch = s.charCodeAt(i);
                if (!pre && (ch === 32 || ch === 9 || ch === 10 || ch === 13 || ch === 12)) {
                    if (i > lead && isCollapsible(s[i - 1])) continue;
                    kept += ' ';
                } else {
                    kept += s[i];
                }
                kind.push(CHAR);
                node.push(n);
                off.push(i);
            }
            chunks.push(kept);
            first.set(n, startIndex);
            return;
        }
        if (!isElement(n) || BANNED.has(n.tagName)) return;
        first.set(n, kind.length);
        if (n.tagName === 'BR') {
            if (isTrailingBreak(n) || (n.parentNode && LINES.has(n.parentNode.tagName) && onlyBreak(n.parentNode) === n)) return;
            flush();
            push(LINE, n, 0, '\n');
            return;
        }
        if (n.tagName === 'IMG' || n.tagName === 'HR' || n.tagName === 'INPUT') {
            flush();
            push(OBJECT, n, 0, '\ufffc');
            return;
        }
        var block = isBlock(n) && n !== root();
        var at = kind.length;
        if (block && kind.length) pending = {blk: n};
        for (var c = n.firstChild; c; c = c.nextSibling) walk(c);
        if (block && kind.length) {
            if (kind.length === at && pending && pending.blk === n) {
                // An empty block keeps a place of its own between two breaks.
                flush();
            }
            pending = {blk: null};
        }
    }
    withSettledTexts(function () { walk(root()); });
    var text = chunks.join('');
    return {length: kind.length, kind: kind, node: node, off: off, text: text, search: null, blocks: blocks,
            first: first};
}
function getModel() {
    // Changes made within this call are not reported yet: they are taken here.
    if (watcher.takeRecords().length) model = null;
    if (!model) model = buildModel();
    return model;
}
// The text as a search sees it: non-breaking spaces as blanks.
function searchText(m) {
    if (m.search === null) m.search = m.text.replace(/\u00a0/g, ' ');
    return m.search;
}

function unitBefore(m, g) {
    var k = m.kind[g];
    if (k === CHAR) return [m.node[g], m.off[g]];
    if (k === BREAK) return g > 0 ? unitAfter(m, g - 1) : [root(), 0];
    return [m.node[g].parentNode, indexOf(m.node[g])];
}
function unitAfter(m, g) {
    var k = m.kind[g];
    if (k === CHAR) return [m.node[g], m.off[g] + 1];
    if (k === BREAK) {
        var blk = m.blocks.get(g);
        return blk ? firstPoint(blk) : (g > 0 ? unitAfter(m, g - 1) : [root(), 0]);
    }
    return [m.node[g].parentNode, indexOf(m.node[g]) + 1];
}
function indexOf(n) { var i = 0; for (var s = n.previousSibling; s; s = s.previousSibling) ++i; return i; }
// The point of a gap between units (0 = before the first).
function pointOf(m, g) {
    if (g < m.length && m.kind[g] === CHAR) return [m.node[g], m.off[g]];
    if (g > 0) return unitAfter(m, g - 1);
    if (m.length) return unitBefore(m, 0);
    return [root(), 0];
}
// The gap of a tree point: the first unit at or after it.
function gapOf(m, node, offset) {
    if (isText(node)) {
        var start = m.first.get(node);
        if (start === undefined) return gapAfterNode(m, node);
        var g = start;
        while (g < m.length && m.node[g] === node && m.kind[g] === CHAR && m.off[g] < offset) ++g;
        return g;
    }
    if (offset < node.childNodes.length) {
        var child = node.childNodes[offset];
        var f = m.first.get(child);
        if (f !== undefined) return f;
        return gapBeforeNode(m, child);
    }
    return gapAfterNode(m, node);
}
// The first unit whose place lies at or after the node's start.
function gapBeforeNode(m, node) {
    for (var g = 0; g < m.length; ++g) {
        var n = m.node[g];
        if (!n) continue;
        if (n === node || node.contains(n) || (node.compareDocumentPosition(n) & Node.DOCUMENT_POSITION_FOLLOWING)) return g;
    }
    return m.length;
}
function gapAfterNode(m, node) {
    for (var g = 0; g < m.length; ++g) {
        var n = m.node[g];
        if (!n || n === node || node.contains(n)) continue;
        if (node.compareDocumentPosition(n) & Node.DOCUMENT_POSITION_FOLLOWING) {
            // Up to a break that ends the node's block, the gap is the end of the node's text.
            if (g > 0 && m.kind[g - 1] === BREAK) return g - 1;
            return g;
        }
    }
    return m.length;
}
// The text between two gaps as the reader sees it: breaks as CR LF, pictures as nothing.
function textBetween(m, a, b) {
    return m.text.slice(a, b).replace(/\n/g, '\r\n').replace(/\ufffc/g, '');
}
var WORD = /[\p{L}\p{N}_\p{M}]/u;
function isWordChar(m, g) { return g >= 0 && g < m.length && m.kind[g] === CHAR && WORD.test(m.text[g]); }
function category(m, g) {
    if (g < 0 || g >= m.length) return 'E';
    var k = m.kind[g];
    if (k === BREAK || k === LINE) return 'B';
    if (k === OBJECT) return 'O';
    var c = m.text[g];
    if (c === ' ' || c === '\u00a0' || c === '\t') return 'S';
    if (WORD.test(c)) return 'W';
    if ((c === "'" || c === '\u2019') && isWordChar(m, g - 1) && isWordChar(m, g + 1)) return 'W';
    return 'P';
}
function isWordStart(m, g) {
    var c = category(m, g);
    if (c === 'W') return category(m, g - 1) !== 'W';
    return c === 'P' || c === 'O';
}
function wordEnd(m, g) {
    var n = m.length;
    var c = category(m, g);
    if (c === 'W') { while (g < n && category(m, g) === 'W') ++g; }
    else if (c === 'P' || c === 'O') ++g;
    while (g < n && category(m, g) === 'S') ++g;
    return g;
}
function isSentenceStart(m, g) {
    if (g === 0) return true;
    var c = category(m, g);
    if (c === 'S' || c === 'B') return false;
    var k = g - 1;
    if (category(m, k) === 'B') return true;
    if (category(m, k) !== 'S') return false;
    while (k >= 0 && category(m, k) === 'S') --k;
    return k >= 0 && m.kind[k] === CHAR && /[.!?]/.test(m.text[k]);
}
function isStop(m, unit, g) {
    if (unit === 'character') return true;
    if (unit === 'word') return isWordStart(m, g);
    if (unit === 'sentence') return isSentenceStart(m, g);
    return false;
}
function checkUnit(unit) {
    var u = String(unit).toLowerCase();
    if (u !== 'character' && u !== 'word' && u !== 'sentence' && u !== 'textedit') fail('Invalid unit.');
    return u;
}
// Moves a gap by `count` stops of the unit; [new gap, stops moved].
function moveGap(m, g, unit, count) {
    var n = m.length, moved = 0;
    if (unit === 'textedit') {
        if (count > 0 && g < n) return [n, 1];
        if (count < 0 && g > 0) return [0, 1];
        return [g, 0];
    }
    while (count > 0 && g < n) {
        ++g;
        if (g === n || isStop(m, unit, g)) { ++moved; --count; }
    }
    while (count < 0 && g > 0) {
        --g;
        if (g === 0 || isStop(m, unit, g)) { ++moved; ++count; }
    }
    return [g, moved];
}

function compare(a0, a1, b0, b1) {
    if (a0 === b0) return a1 === b1 ? 0 : (a1 < b1 ? -1 : 1);
    var pos = a0.compareDocumentPosition(b0);
    if (pos & Node.DOCUMENT_POSITION_CONTAINED_BY) {
        // b inside a: compare a's offset with the child of a that holds b.
        var c = b0; while (c.parentNode !== a0) c = c.parentNode;
        return a1 <= indexOf(c) ? -1 : 1;
    }
    if (pos & Node.DOCUMENT_POSITION_CONTAINS) return -compare(b0, b1, a0, a1);
    return (pos & Node.DOCUMENT_POSITION_FOLLOWING) ? -1 : 1;
}
// ---------------------------------------------------------------------------------------------------------------
// Text ranges: a live DOM range with the text model's semantics.
function rangeGaps(r) {
    var m = getModel();
    var a = gapOf(m, r.startContainer, r.startOffset);
    var b = gapOf(m, r.endContainer, r.endOffset);
    return [m, a, Math.max(a, b)];
}
function setGaps(r, m, a, b) {
    var p = pointOf(m, a), q = pointOf(m, b < a ? a : b);
    r.setStart(p[0], p[1]);
    r.setEnd(q[0], q[1]);
}
function rangeText(r) {
    var g = rangeGaps(r);
    return textBetween(g[0], g[1], g[2]);
}
// The first and last places of an element's text.
function firstPoint(el) {
    var n = el;
    while (n.firstChild && !isVoid(n)) n = n.firstChild;
    if (n === el) return [el, 0];
    if (isText(n)) return [n, 0];
    return [n.parentNode, indexOf(n)];
}
function lastPoint(el) {
    var n = el;
    while (n.lastChild && !isVoid(n)) n = n.lastChild;
    if (n === el) return [el, el.childNodes.length];
    if (isText(n)) return [n, n.data.length];
    return [n.parentNode, indexOf(n) + 1];
}
function covers(r, el) {
    var f = firstPoint(el), l = lastPoint(el);
    return compare(r.startContainer, r.startOffset, f[0], f[1]) <= 0
        && compare(r.endContainer, r.endOffset, l[0], l[1]) >= 0;
}
function moveToElementText(r, el) {
    if (!isElement(el) || isVoid(el)) fail('The element has no text.');
    var m = getModel();
    var f = firstPoint(el), l = lastPoint(el);
    var a = gapOf(m, f[0], f[1]);
    var b = gapOf(m, l[0], l[1]);
    // The element's end is before any break that follows it.
    if (b > a && b <= m.length && m.kind[b - 1] === BREAK) --b;
    r.setStart(f[0], f[1]);
    r.setEnd(l[0], l[1]);
    if (b < a) r.collapse(true);
}
function rangeHtml(r) {
    var fragment = r.cloneContents();
    var holder = document.createElement('div');
    holder.appendChild(fragment);
    var anc = r.commonAncestorContainer;
    if (!isElement(anc)) anc = anc.parentNode;
    var node = holder, wrapped = false;
    while (anc && anc !== root() && anc.nodeType === 1) {
        if (isBlock(anc)) {
            if (/^(TD|TH|TR|TBODY|THEAD|TFOOT|TABLE)$/.test(anc.tagName) || !covers(r, anc)) break;
        }
        var shell = anc.cloneNode(false);
        if (node === holder) { while (holder.firstChild) shell.appendChild(holder.firstChild); }
        else shell.appendChild(node);
        node = shell;
        wrapped = true;
        anc = anc.parentNode;
    }
    return wrapped ? outerMarkupDetached(node) : innerMarkupDetached(holder);
}
// Markup of nodes outside the document: white space is judged within them.
function innerMarkupDetached(el) { return innerMarkup(el); }
function outerMarkupDetached(el) { var h = document.createElement('div'); h.appendChild(el); return innerMarkup(h); }

// Where blocks may stand: paragraphs and inline elements are split up to here.
function blockHolder(n) {
    for (var e = n; e; e = e.parentNode) {
        if (!isElement(e)) continue;
        if (e === root() || /^(TD|TH|LI|DIV|BLOCKQUOTE|DD|CENTER|FORM|FIELDSET)$/.test(e.tagName)) return e;
    }
    return root();
}
function hasContent(n) {
    if (isText(n)) return normalText(n) !== '';
    if (!isElement(n)) return false;
    if (n.tagName === 'IMG' || n.tagName === 'HR' || n.tagName === 'INPUT' || n.tagName === 'TABLE') return true;
    for (var c = n.firstChild; c; c = c.nextSibling) if (hasContent(c)) return true;
    return false;
}
// Splits the tree at a point up to (not including) `top`; returns the point in `top` between the halves.
function splitTo(node, offset, top) {
    while (node !== top) {
        var parent = node.parentNode;
        if (isText(node)) {
            if (offset === 0) { offset = indexOf(node); }
            else if (offset >= node.data.length) { offset = indexOf(node) + 1; }
            else { node.splitText(offset); offset = indexOf(node) + 1; }
            node = parent;
            continue;
        }
        var right = node.cloneNode(false);
        while (node.childNodes.length > offset) right.appendChild(node.childNodes[offset]);
        parent.insertBefore(right, node.nextSibling);
        var at = indexOf(node) + 1;
        if (!hasContent(node) && !isLine(node)) { parent.removeChild(node); --at; }
        else if (!hasContent(node)) { parent.removeChild(node); --at; }
        if (!hasContent(right)) parent.removeChild(right);
        node = parent;
        offset = at;
    }
    return [node, offset];
}
function isLine(n) { return isElement(n) && LINES.has(n.tagName); }
function ensurePlaceholder(el) {
    if (el && isElement(el) && LINES.has(el.tagName) && !el.hasChildNodes() && el !== root()
        && !/^(TD|TH)$/.test(el.tagName)) el.appendChild(document.createElement('br'));
}
function enclosingLine(n) {
    for (var e = n; e && e !== root(); e = e.parentNode) if (isElement(e) && isBlock(e)) return e;
    return null;
}
// Deletes the range's content; when it spanned two blocks, the second joins the first.
function deleteContents(r) {
    if (r.collapsed) return;
    var startBlock = enclosingLine(r.startContainer), endBlock = enclosingLine(r.endContainer);
    r.deleteContents();
    // Formats left holding nothing go.
    if (isText(r.startContainer) && r.startContainer.data === '' && isElement(r.startContainer.parentNode)) {
        var emptied = r.startContainer, holder = emptied.parentNode;
        r.setStartBefore(emptied);
        r.collapse(true);
        holder.removeChild(emptied);
    }
    for (var e = r.startContainer; e && isElement(e) && FORMATS.has(e.tagName) && !hasContentOrBreak(e);) {
        var up = e.parentNode;
        r.setStartBefore(e);
        r.collapse(true);
        up.removeChild(e);
        e = up;
    }
    if (startBlock && endBlock && startBlock !== endBlock && endBlock.isConnected && startBlock.isConnected
        && !startBlock.contains(endBlock) && !endBlock.contains(startBlock)
        && !/^(TD|TH|TR|TABLE|TBODY)$/.test(startBlock.tagName) && !/^(TD|TH|TR|TABLE|TBODY)$/.test(endBlock.tagName)) {
        var br = onlyBreak(startBlock);
        if (br && hasContent(endBlock)) startBlock.removeChild(br);
        while (endBlock.firstChild) startBlock.appendChild(endBlock.firstChild);
        var parent = endBlock.parentNode;
        parent.removeChild(endBlock);
        while (parent && parent !== root() && !hasContent(parent) && !parent.hasChildNodes()) {
            var up = parent.parentNode; up.removeChild(parent); parent = up;
        }
    }
    if (startBlock && startBlock.isConnected && !hasContent(startBlock)) {
        // Keep the empty line visible.
        var only = true;
        for (var c = startBlock.firstChild; c; c = c.nextSibling) if (!(isText(c) && c.data === '')) only = false;
        if (only) { while (startBlock.firstChild) startBlock.removeChild(startBlock.firstChild); ensurePlaceholder(startBlock); }
    }
    var p = r.startContainer;
    if (isElement(p) && p.tagName !== 'BR' && isLine(p) && !p.hasChildNodes()) ensurePlaceholder(p);
}
// Literal text as nodes: blanks that would merge become non-breaking, line breaks become BR.
function textNodes(text) {
    var lines = String(text).replace(/\r\n?/g, '\n').split('\n');
    var nodes = [];
    lines.forEach(function (line, i) {
        if (i > 0) nodes.push(document.createElement('br'));
        var out = '';
        for (var k = 0; k < line.length; ++k) {
            var c = line[k];
            if (c === '\t') c = ' ';
            if (c === ' ' && (k === 0 || k === line.length - 1 || out.charAt(out.length - 1) === ' ')) c = '\u00a0';
            out += c;
        }
        if (out) nodes.push(document.createTextNode(out));
    });
    return nodes;
}
// Inserts nodes at the range's start (after deleting its content); the range ends after them.
function insertNodes(r, nodes, blocks) {
    deleteContents(r);
    var node = r.startContainer, offset = r.startOffset;
    // An empty line's placeholder gives way.
    var line = isElement(node) ? node : node.parentNode;
    var placeholder = line && isLine(line) ? onlyBreak(line) : null;
    if (blocks) {
        var top = blockHolder(node);
        var at = splitTo(node, offset, top);
        node = at[0]; offset = at[1];
    } else if (isText(node)) {
        node.splitText(offset);
        offset = indexOf(node) + 1;
        node = node.parentNode;
    }
    if (placeholder && placeholder.isConnected && nodes.some(hasContentOrBreak)) {
        if (placeholder.parentNode === node && indexOf(placeholder) < offset) --offset;
        placeholder.parentNode.removeChild(placeholder);
    }
    var ref = node.childNodes[offset] || null;
    var last = null;
    nodes.forEach(function (n) { node.insertBefore(n, ref); last = n; });
    // The range ends after what went in, outside its elements.
    if (last) r.setEnd(last.parentNode, indexOf(last) + 1);
    r.collapse(false);
    if (isElement(node) && isLine(node)) ensurePlaceholder(node);
}
function hasContentOrBreak(n) { return hasContent(n) || (isElement(n) && n.tagName === 'BR'); }
function pasteHtml(r, html) {
    var nodes = Array.from(parseInert(html).childNodes);
    insertNodes(r, nodes, nodes.some(isBlock));
    settleNodes(nodes);
}
// White space of nodes just put into the text, judged where they now stand.
function settleNodes(nodes) {
    var texts = [], elements = [];
    nodes.forEach(function (n) {
        if (!n.parentNode) return;
        if (isText(n)) texts.push(n); else if (isElement(n)) elements.push(n);
    });
    var settled = texts.map(normalText);
    texts.forEach(function (t, i) {
        if (settled[i] === '') t.parentNode.removeChild(t); else if (settled[i] !== t.data) t.data = settled[i];
    });
    elements.forEach(function (el) {
        if (!el.parentNode) return;
        settleTree(el);
        if (LINES.has(el.tagName) && el.childNodes.length === 1 && isText(el.firstChild) && el.firstChild.data === '\u00a0') {
            el.replaceChild(document.createElement('br'), el.firstChild);
        }
    });
}

// ---------------------------------------------------------------------------------------------------------------
// Lists, done here so that they replace paragraphs as the stored text expects: <OL><LI>..</LI></OL>, never a
// list inside a paragraph.
function paragraphOf(n) {
    for (var e = isElement(n) ? n : n.parentNode; e; e = e.parentNode) {
        if (e === root()) return null;
        if (isElement(e) && (PARAGRAPHS.has(e.tagName) || e.tagName === 'LI'
            || ((e.tagName === 'DIV' || e.tagName === 'DD' || e.tagName === 'CENTER') && !hasBlockChild(e)))) return e;
        if (isElement(e) && isBlock(e)) return null;
    }
    return null;
}
// Wraps the run of inline nodes around `n` (up to blocks) into a paragraph.
function wrapRun(n) {
    var child = n;
    while (child.parentNode && isInline(child.parentNode) && child.parentNode !== root()) child = child.parentNode;
    var parent = child.parentNode;
    var first = child, last = child;
    while (first.previousSibling && !isBlock(first.previousSibling)) first = first.previousSibling;
    while (last.nextSibling && !isBlock(last.nextSibling)) last = last.nextSibling;
    var p = document.createElement('p');
    parent.insertBefore(p, first);
    for (var k = first; k;) { var next = k === last ? null : k.nextSibling; p.appendChild(k); k = next; }
    return p;
}
function leavesIn(r) {
    var leaves = [];
    if (r.collapsed) {
        var n = r.startContainer;
        if (isElement(n) && n.childNodes[r.startOffset]) n = n.childNodes[r.startOffset];
        else if (isElement(n) && n.lastChild && r.startOffset > 0) n = n.childNodes[r.startOffset - 1];
        return [n];
    }
    var walker = document.createTreeWalker(r.commonAncestorContainer.nodeType === 1 ? r.commonAncestorContainer
        : r.commonAncestorContainer.parentNode, NodeFilter.SHOW_ALL);
    for (var n2 = walker.currentNode; n2; n2 = walker.nextNode()) {
        if ((isText(n2) || isVoid(n2)) && r.intersectsNode(n2)) {
            if (isText(n2) && n2 === r.endContainer && r.endOffset === 0 && n2 !== r.startContainer) continue;
            leaves.push(n2);
        }
    }
    if (!leaves.length) leaves.push(r.startContainer);
    return leaves;
}
function paragraphsIn(r) {
    var found = [];
    leavesIn(r).forEach(function (leaf) {
        var p = paragraphOf(leaf);
        if (!p) {
            if (leaf === root() || (isElement(leaf) && isBlock(leaf) && !LINES.has(leaf.tagName))) return;
            if (isElement(leaf) && isBlock(leaf)) { p = leaf; }
            else if (isInline(leaf)) p = wrapRun(leaf);
        }
        if (p && found.indexOf(p) < 0) found.push(p);
    });
    return found;
}
function moveChildren(from, to) { while (from.firstChild) to.appendChild(from.firstChild); }
function alignOf(el) {
    var a = el.getAttribute('align');
    var s = el.style ? el.style.textAlign : '';
    return s || (a ? a.toLowerCase() : '');
}
function toggleList(tag) {
    var r = selectionRangeOrNull();
    if (!r) return false;
    var paras = paragraphsIn(r);
    if (!paras.length) return false;
    var allItems = paras.every(function (p) { return p.tagName === 'LI' && p.parentNode && p.parentNode.tagName === tag; });
    var saved = [r.startContainer, r.startOffset, r.endContainer, r.endOffset];
    if (allItems) {
        // Off: the items become paragraphs between the parts of their lists.
        paras.forEach(function (li) {
            var list = li.parentNode;
            var after = document.createElement(list.tagName);
            for (var a = 0; a < list.attributes.length; ++a) after.setAttribute(list.attributes[a].name, list.attributes[a].value);
            while (li.nextSibling) after.appendChild(li.nextSibling);
            var p = document.createElement('p');
            var align = alignOf(li);
            if (align) p.setAttribute('align', align);
            moveChildren(li, p);
            ensurePlaceholder(p);
            list.removeChild(li);
            list.parentNode.insertBefore(p, list.nextSibling);
            if (after.firstChild) list.parentNode.insertBefore(after, p.nextSibling);
            if (!list.firstChild) list.parentNode.removeChild(list);
        });
    } else {
        var current = null;
        for (var i = 0; i < paras.length; ++i) {
            var p = paras[i];
            if (p.tagName === 'LI') {
                // Items of a list of the other kind: the selected stretch of it changes kind.
                var list = p.parentNode, items = [p];
                while (i + 1 < paras.length && paras[i + 1].tagName === 'LI' && paras[i + 1].parentNode === list) items.push(paras[++i]);
                current = list.tagName === tag ? list : retagItems(list, items, tag);
                continue;
            }
            var li = document.createElement('li');
            var align = alignOf(p);
            if (align && align !== 'left') li.style.textAlign = align;
            moveChildren(p, li);
            ensurePlaceholder(li);
            var prev = p.previousSibling;
            while (prev && isText(prev) && normalText(prev) === '') prev = prev.previousSibling;
            if (prev && isElement(prev) && prev.tagName === tag) {
                prev.appendChild(li);
                p.parentNode.removeChild(p);
                current = prev;
            } else {
                var made = document.createElement(tag);
                p.parentNode.replaceChild(made, p);
                made.appendChild(li);
                current = made;
            }
        }
        if (current) mergeLists(current);
    }
    try {
        var again = document.createRange();
        again.setStart(saved[0].isConnected ? saved[0] : root(), saved[0].isConnected ? saved[1] : 0);
        again.setEnd(saved[2].isConnected ? saved[2] : root(), saved[2].isConnected ? saved[3] : 0);
        setSelection(again);
    } catch (e) { /* the selection stays where the engine put it */ }
    return true;
}
function retagItems(list, items, tag) {
    var last = items[items.length - 1];
    var after = list.cloneNode(false);
    while (last.nextSibling) after.appendChild(last.nextSibling);
    var middle = document.createElement(tag);
    items.forEach(function (li) { middle.appendChild(li); });
    var parent = list.parentNode;
    parent.insertBefore(middle, list.nextSibling);
    if (after.firstChild) parent.insertBefore(after, middle.nextSibling);
    if (!list.firstChild) parent.removeChild(list);
    var prev = middle.previousSibling;
    while (prev && isText(prev) && normalText(prev) === '') prev = prev.previousSibling;
    if (prev && isElement(prev) && prev.tagName === tag) {
        moveChildren(middle, prev);
        parent.removeChild(middle);
        middle = prev;
    }
    return middle;
}
function mergeLists(list) {
    var next = list.nextSibling;
    while (next && isText(next) && normalText(next) === '') next = next.nextSibling;
    if (next && isElement(next) && next.tagName === list.tagName) { moveChildren(next, list); next.parentNode.removeChild(next); }
    return list;
}
function listState(tag) {
    var r = selectionRangeOrNull();
    if (!r) return false;
    for (var e = r.startContainer; e && e !== root(); e = e.parentNode) {
        if (isElement(e) && (e.tagName === 'OL' || e.tagName === 'UL')) return e.tagName === tag;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Editing commands
var COMMANDS = {
    bold: 'bold', italic: 'italic', underline: 'underline', superscript: 'superscript', subscript: 'subscript',
    insertorderedlist: 'list', insertunorderedlist: 'list', indent: 'indent', outdent: 'outdent',
    justifyleft: 'justifyLeft', justifycenter: 'justifyCenter', justifyright: 'justifyRight',
    createlink: 'createLink', cut: 'host', copy: 'host', paste: 'host', undo: 'undo', redo: 'redo',
    'delete': 'delete', selectall: 'selectAll', fontname: 'fontName', fontsize: 'fontSize', forecolor: 'foreColor'
};
function commandOf(name) {
    var key = String(name).toLowerCase();
    if (!Object.prototype.hasOwnProperty.call(COMMANDS, key)) fail('The command is not supported.');
    return key;
}
function colorValue(value) {
    if (typeof value === 'number') {
        var n = value >>> 0;
        return '#' + hex2(n & 255) + hex2((n >> 8) & 255) + hex2((n >> 16) & 255);
    }
    var s = String(value).trim();
    if (/^\d+$/.test(s)) return colorValue(parseInt(s, 10));
    return s;
}
function fontSizeValue(value) {
    var n = Math.round(Number(value));
    if (!(n >= 1 && n <= 7)) fail('Invalid font size.');
    return String(n);
}
function execOn(key, value) {
    var d = document;
    switch (key) {
    case 'insertorderedlist': return toggleList('OL');
    case 'insertunorderedlist': return toggleList('UL');
    case 'undo': return undo();
    case 'redo': return redo();
    case 'selectall': return d.execCommand('selectAll');
    case 'delete': {
        var r = selectionRangeOrNull();
        if (!r) return false;
        if (r.collapsed) return d.execCommand('forwardDelete');
        deleteContents(r);
        r.collapse(true);
        setSelection(r);
        return true;
    }
    case 'createlink': {
        if (value === null || value === undefined || String(value) === '' || isScriptUrl(value)) return false;
        return d.execCommand('createLink', false, String(value));
    }
    case 'fontname': return d.execCommand('fontName', false, String(value));
    case 'fontsize': return d.execCommand('fontSize', false, fontSizeValue(value));
    case 'forecolor': return d.execCommand('foreColor', false, colorValue(value));
    default: return d.execCommand(COMMANDS[key]);
    }
}
function changes(key) { return key !== 'selectall' && key !== 'undo' && key !== 'redo'; }
function exec(name, value) {
    var key = commandOf(name);
    if (COMMANDS[key] === 'host') fail('The command is carried out by the surface.');
    if (changes(key)) beginChange();
    var done = execOn(key, value);
    if (changes(key) && !done) undoStack.pop();
    noteSelection();
    return !!done;
}
function execOnRange(r, name, value) {
    var key = commandOf(name);
    if (key === 'delete') { beginChange(); deleteContents(r); return true; }
    if (COMMANDS[key] === 'host' || key === 'undo' || key === 'redo' || key === 'selectall') fail('The command needs the selection.');
    // Other commands act on the range as if it were selected. They change formats, not the text, so the
    // selection and the range come back to the same places of the text afterwards.
    var saved = selectionRangeOrNull();
    var before = saved ? rangeGaps(saved) : null;
    var own = rangeGaps(r);
    setSelection(r.cloneRange());
    try {
        return exec(name, value);
    } finally {
        var m = getModel();
        if (m.length === own[0].length) {
            setGaps(r, m, own[1], own[2]);
            if (before) {
                var back = document.createRange();
                setGaps(back, m, before[1], before[2]);
                setSelection(back);
            }
        }
        noteSelection();
    }
}
function queryEnabled(name) {
    var key = commandOf(name);
    var r = selectionRangeOrNull();
    if (key === 'undo') return undoStack.length > 0;
    if (key === 'redo') return redoStack.length > 0;
    if (key === 'selectall') return true;
    if (key === 'cut' || key === 'copy') return !!r && !r.collapsed;
    if (key === 'paste') return document.designMode === 'on';
    if (key === 'delete') return !!r;
    try { return document.queryCommandEnabled(COMMANDS[key]); } catch (e) { return false; }
}
function queryState(name) {
    var key = commandOf(name);
    if (key === 'insertorderedlist') return listState('OL');
    if (key === 'insertunorderedlist') return listState('UL');
    try { return document.queryCommandState(COMMANDS[key]); } catch (e) { return false; }
}
function queryValue(name) {
    var key = commandOf(name);
    var v;
    try { v = document.queryCommandValue(COMMANDS[key]); } catch (e) { v = ''; }
    if (key === 'fontname') return familyText(v).split(',')[0] || null;
    if (key === 'fontsize') { var n = parseInt(v, 10); return n >= 1 && n <= 7 ? n : null; }
    if (key === 'forecolor') {
        var m = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)/i.exec(String(v));
        return m ? (+m[1]) + (+m[2]) * 256 + (+m[3]) * 65536 : null;
    }
    if (typeof v === 'boolean') return v;
    return v === '' ? null : v;
}

// ---------------------------------------------------------------------------------------------------------------
// Handles of the objects that C++ holds.
var objects = new Map(), nextHandle = 1;
function handle(o) { var h = nextHandle++; objects.set(h, o); return h; }
function objectOf(h) {
    var o = objects.get(h);
    if (o === undefined) fail('The object is no longer available.', 91);
    return o;
}
function element(n) { return n && isElement(n) ? {e: handle(n)} : null; }
function elements(list) { return Array.from(list).map(element); }
function rangeRef(r) { return {g: handle(r)}; }
function fail(message, number) { var e = new Error(message); e.number = number || 5; throw e; }
function elementArg(a) {
    var o = a && a.e ? objectOf(a.e) : null;
    if (!isElement(o)) fail('An element is required.', 424);
    return o;
}
function rangeArg(a) {
    var o = a && a.g ? objectOf(a.g) : null;
    if (!(o instanceof Range)) fail('A text range is required.', 424);
    return o;
}
function bodyRange() {
    var r = document.createRange();
    var f = firstPoint(root()), l = lastPoint(root());
    r.setStart(f[0], f[1]);
    r.setEnd(l[0], l[1]);
    return r;
}
function whichPoints(how) {
    var h = String(how).toLowerCase();
    var map = {starttostart: [0, 0], starttoend: [0, 1], endtostart: [1, 0], endtoend: [1, 1]};
    if (!(h in map)) fail('Invalid end point.');
    return map[h];
}
function pointOfRange(r, end) { return end ? [r.endContainer, r.endOffset] : [r.startContainer, r.startOffset]; }
function comparePoints(r, how, other) {
    var w = whichPoints(how);
    var m = getModel();
    var a = pointOfRange(r, w[0]), b = pointOfRange(other, w[1]);
    var ga = gapOf(m, a[0], a[1]), gb = gapOf(m, b[0], b[1]);
    if (ga !== gb) return ga < gb ? -1 : 1;
    return 0;
}
function resolveUrl(el, name) {
    var v = el.getAttribute(name);
    if (v === null) return '';
    try { return new URL(v, document.baseURI).href; } catch (e) { return v; }
}
function tableOf(el) {
    if (!isElement(el)) fail('An element is required.', 424);
    return el;
}
function scrollRangeIntoView(r, top) {
    var rect = r.getBoundingClientRect();
    if (!rect || (rect.width === 0 && rect.height === 0 && rect.top === 0)) {
        var el = isElement(r.startContainer) ? r.startContainer : r.startContainer.parentNode;
        if (el && el.scrollIntoView) el.scrollIntoView(top);
        return;
    }
    var y = top ? rect.top : rect.bottom - window.innerHeight;
    window.scrollBy(0, y);
}

var ops = {
    // Document
    designMode: function () { return document.designMode; },
    setDesignMode: function (a) { document.designMode = String(a[0]).toLowerCase() === 'on' ? 'on' : 'off'; },
    body: function () { return element(root()); },
    head: function () { return element(document.head); },
    byTag: function (a) {
        var tag = String(a[0]);
        return elements(tag === '*' ? root().getElementsByTagName('*') : document.getElementsByTagName(tag));
    },
    byId: function (a) {
        var id = String(a[0]);
        var found = document.getElementById(id);
        if (!found) {
            var lower = id.toLowerCase(), all = document.querySelectorAll('[id]');
            for (var i = 0; i < all.length && !found; ++i) if (all[i].id.toLowerCase() === lower) found = all[i];
        }
        return element(found);
    },
    create: function (a) {
        var tag = String(a[0]).toLowerCase();
        if (tag === 'image') tag = 'img';
        if (!/^[a-z][a-z0-9]*$/.test(tag) || UNMADE.has(tag.toUpperCase())) fail('The element cannot be made.');
        return element(document.createElement(tag));
    },
    selType: function () {
        var r = selectionRangeOrNull();
        if (!r) return 'None';
        if (controlElement(r)) return 'Control';
        return r.collapsed ? 'None' : 'Text';
    },
    selRange: function () {
        var r = selectionRangeOrNull();
        if (controlElement(r)) fail('A picture is selected whole.');
        if (!r) { r = document.createRange(); r.setStart(root(), 0); r.collapse(true); }
        return rangeRef(r.cloneRange());
    },
    bodyRange: function () { return rangeRef(bodyRange()); },
    exec: function (a) { return exec(a[0], a[1]); },
    supported: function (a) {
        return Object.prototype.hasOwnProperty.call(COMMANDS, String(a[0]).toLowerCase());
    },
    enabled: function (a) { return queryEnabled(a[0]); },
    state: function (a) { return queryState(a[0]); },
    value: function (a) { return queryValue(a[0]); },
    states: function (a) {
        var out = {};
        a[0].forEach(function (c) {
            if (Object.prototype.hasOwnProperty.call(COMMANDS, String(c).toLowerCase())) out[c] = queryState(c);
        });
        return out;
    },
    load: function (a) { loadBody(a[0]); },
    bodyMarkup: function () { return innerMarkup(root()); },
    // What a copy of the selection puts on the clipboard: {html, text}; a cut then deletes it.
    copyData: function () {
        var r = selectionRangeOrNull();
        if (!r || r.collapsed) return null;
        var el = controlElement(r);
        if (el) return {html: outerMarkup(el), text: ''};
        return {html: rangeHtml(r), text: rangeText(r)};
    },
    cutSelection: function () {
        var r = selectionRangeOrNull();
        if (!r || r.collapsed) return false;
        r = r.cloneRange();
        beginChange();
        deleteContents(r);
        r.collapse(true);
        setSelection(r);
        noteSelection();
        return true;
    },
    beginPaste: function () { beginChange(); },
    pasteAtSelection: function (a) {
        var r = selectionRangeOrNull();
        if (!r || controlElement(r)) {
            if (!r) { r = document.createRange(); r.setStart(root(), root().childNodes.length); r.collapse(true); }
            else { var el = controlElement(r); r = document.createRange(); r.setStartBefore(el); r.setEndAfter(el); }
        }
        r = r.cloneRange();
        beginChange();
        if (a[1]) insertNodes(r, textNodes(a[0]), false); else pasteHtml(r, a[0]);
        setSelection(r);
        noteSelection();
    },
    dropAt: function (a) {
        var r = document.caretRangeFromPoint(a[0], a[1]);
        if (r) setSelection(r);
    },

    // Elements
    tag: function (a, el) { return el.tagName; },
    attr: function (a, el) { var v = el.getAttribute(String(a[0])); return v === null ? '' : v; },
    hasAttr: function (a, el) { return el.hasAttribute(String(a[0])); },
    setAttr: function (a, el) {
        var name = String(a[0]).toLowerCase(), value = String(a[1]);
        if (/^on/.test(name) || name === 'srcdoc' || (URL_ATTRIBUTES.indexOf(name) >= 0 && isScriptUrl(value))) fail('The attribute is refused.');
        // Attributes and styles set through the document are not steps of the undo history: the editor sets
        // them while it loads a text (picture sources, the body's font).
        el.setAttribute(name, value);
    },
    removeAttr: function (a, el) { el.removeAttribute(String(a[0])); },
    url: function (a, el) { return resolveUrl(el, a[0]); },
    inner: function (a, el) { return innerMarkup(el); },
    setInner: function (a, el) {
        if (el === root()) return loadBody(a[0]);
        if (isVoid(el)) fail('The element holds no markup.');
        if (root().contains(el)) beginChange();
        var fragment = parseInert(a[0]);
        while (el.firstChild) el.removeChild(el.firstChild);
        el.appendChild(fragment);
        settleTree(el);
    },
    outer: function (a, el) { return outerMarkup(el); },
    setOuter: function (a, el) {
        if (el === root() || !el.parentNode) fail('The element cannot be replaced.');
        if (root().contains(el)) beginChange();
        var nodes = Array.from(parseInert(a[0]).childNodes);
        var parent = el.parentNode;
        nodes.forEach(function (n) { parent.insertBefore(n, el); });
        parent.removeChild(el);
        settleNodes(nodes);
    },
    text: function (a, el) {
        if (root().contains(el) || el === root()) {
            var r = document.createRange();
            moveToElementText(r, el);
            return rangeText(r);
        }
        return el.textContent;
    },
    parent: function (a, el) { var p = el.parentNode; return p && isElement(p) && el !== root() ? element(p) : null; },
    children: function (a, el) { return elements(el.children); },
    append: function (a, el) {
        var child = elementArg(a[0]);
        if (child.contains(el)) fail('An element cannot hold itself.');
        cleanTree(child); cleanElement(child);
        if (root().contains(el)) beginChange();
        el.appendChild(child);
    },
    same: function (a, el) { return elementArg(a[0]) === el; },
    style: function (a, el) { return el.style.getPropertyValue(cssName(String(a[0]))); },
    setStyle: function (a, el) {
        var name = cssName(String(a[0])), value = String(a[1]);
        if (/expression\s*\(|url\s*\(|javascript:/i.test(value)) fail('The style is refused.');
        if (value === '') el.style.removeProperty(name); else el.style.setProperty(name, value);
    },
    rows: function (a, el) { return elements(el.rows || []); },
    cells: function (a, el) { return elements(el.cells || []); },
    insertRow: function (a, el) {
        if (typeof el.insertRow !== 'function') fail('The element has no rows.');
        if (root().contains(el)) beginChange();
        return element(el.insertRow(a[0]));
    },
    deleteRow: function (a, el) {
        if (typeof el.deleteRow !== 'function') fail('The element has no rows.');
        if (root().contains(el)) beginChange();
        el.deleteRow(a[0]);
    },
    insertCell: function (a, el) {
        if (typeof el.insertCell !== 'function') fail('The element has no cells.');
        if (root().contains(el)) beginChange();
        return element(el.insertCell(a[0]));
    },
    deleteCell: function (a, el) {
        if (typeof el.deleteCell !== 'function') fail('The element has no cells.');
        if (root().contains(el)) beginChange();
        el.deleteCell(a[0]);
    },
    cellIndex: function (a, el) { return typeof el.cellIndex === 'number' ? el.cellIndex : -1; },
    rowIndex: function (a, el) { return typeof el.rowIndex === 'number' ? el.rowIndex : -1; },
    scrollElement: function (a, el) { el.scrollIntoView(!!a[0]); },

    // Text ranges
    rText: function (a, r) { return rangeText(r); },
    rSetText: function (a, r) { beginChange(); insertNodes(r, textNodes(a[0]), false); },
    rHtml: function (a, r) { return rangeHtml(r); },
    rPaste: function (a, r) { beginChange(); pasteHtml(r, a[0]); },
    rCollapse: function (a, r) { r.collapse(!!a[0]); },
    rExpand: function (a, r) {
        var unit = checkUnit(a[0]);
        var g = rangeGaps(r), m = g[0], s = g[1], e = g[2], n = m.length;
        var ns = s, ne = e;
        if (unit === 'textedit') { ns = 0; ne = n; }
        else if (unit === 'character') { if (ne === ns && ne < n) ++ne; }
        else {
            var stop = function (k) { return k === 0 || k === n || isStop(m, unit, k) || category(m, k - 1) === 'B'; };
            while (!stop(ns)) --ns;
            if (unit === 'word') {
                var end = ns;
                while (end < n) {
                    var next = wordEnd(m, end);
                    if (next === end) next = end + 1;
                    end = next;
                    if (end >= e && end > s) break;
                }
                ne = Math.max(e, end);
                if (ne > n) ne = n;
            } else {
                ne = e === s ? e + 1 : e;
                while (ne < n && !isSentenceStart(m, ne)) ++ne;
                if (ne > n) ne = n;
            }
        }
        if (ns === s && ne === e) return false;
        setGaps(r, m, ns, ne);
        return true;
    },
    rMove: function (a, r) {
        var unit = checkUnit(a[0]), count = a[1] | 0;
        var g = rangeGaps(r);
        var moved = moveGap(g[0], g[1], unit, count);
        setGaps(r, g[0], moved[0], moved[0]);
        return moved[1];
    },
    rMoveStart: function (a, r) {
        var unit = checkUnit(a[0]), count = a[1] | 0;
        var g = rangeGaps(r);
        var moved = moveGap(g[0], g[1], unit, count);
        setGaps(r, g[0], moved[0], Math.max(moved[0], g[2]));
        return moved[1];
    },
    rMoveEnd: function (a, r) {
        var unit = checkUnit(a[0]), count = a[1] | 0;
        var g = rangeGaps(r);
        var moved = moveGap(g[0], g[2], unit, count);
        setGaps(r, g[0], Math.min(g[1], moved[0]), moved[0]);
        return moved[1];
    },
    rToElement: function (a, r) { moveToElementText(r, elementArg(a[0])); },
    rFind: function (a, r) {
        var needle = String(a[0]).replace(/\r\n?/g, '\n').replace(/\u00a0/g, ' ');
        if (!needle) return false;
        var count = a[1] | 0, flags = a[2] | 0;
        var g = rangeGaps(r), m = g[0], start = g[1], n = m.length;
        var end = count > 0 ? Math.min(n, start + count) : n;
        var hay = searchText(m).slice(start, end);
        var matchCase = (flags & 4) !== 0, whole = (flags & 2) !== 0;
        if (!matchCase) { hay = hay.toLowerCase(); needle = needle.toLowerCase(); }
        for (var at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + 1)) {
            var s = start + at, e = s + needle.length;
            if (hay.length !== end - start) break; // a case mapping that changes lengths cannot be placed
            if (whole && (category(m, s - 1) === 'W' || category(m, e) === 'W')) continue;
            setGaps(r, m, s, e);
            return true;
        }
        return false;
    },
    rCompare: function (a, r) { return comparePoints(r, a[0], rangeArg(a[1])); },
    rInRange: function (a, r) {
        var o = rangeArg(a[0]);
        return comparePoints(r, 'StartToStart', o) <= 0 && comparePoints(r, 'EndToEnd', o) >= 0;
    },
    rIsEqual: function (a, r) {
        var o = rangeArg(a[0]);
        return comparePoints(r, 'StartToStart', o) === 0 && comparePoints(r, 'EndToEnd', o) === 0;
    },
    rSetEndPoint: function (a, r) {
        var w = whichPoints(a[0]), o = rangeArg(a[1]);
        var p = pointOfRange(o, w[1]);
        if (w[0] === 0) {
            if (compare(p[0], p[1], r.endContainer, r.endOffset) > 0) r.setEnd(p[0], p[1]);
            r.setStart(p[0], p[1]);
        } else {
            if (compare(p[0], p[1], r.startContainer, r.startOffset) < 0) r.setStart(p[0], p[1]);
            r.setEnd(p[0], p[1]);
        }
    },
    rParent: function (a, r) {
        var anc = r.commonAncestorContainer;
        if (!isElement(anc)) anc = anc.parentNode;
        if (!r.collapsed && r.startContainer === r.endContainer && isElement(r.startContainer)
            && r.endOffset === r.startOffset + 1 && isElement(r.startContainer.childNodes[r.startOffset])) {
            anc = r.startContainer.childNodes[r.startOffset];
        }
        if (!anc || !root().contains(anc)) anc = root();
        return element(anc);
    },
    rDup: function (a, r) { return rangeRef(r.cloneRange()); },
    rSelect: function (a, r) { setSelection(r.cloneRange()); },
    rScroll: function (a, r) { scrollRangeIntoView(r, !!a[0]); },
    rExec: function (a, r) { return execOnRange(r, a[0], a[1]); },
};

window.__wxe = {
    call: function (q) {
        try {
            (q.rel || []).forEach(function (h) { objects.delete(h); });
            var op = ops[q.op];
            if (!op) fail('Unknown operation.');
            var target = q.t ? objectOf(q.t) : null;
            var rangeOp = /^r[A-Z]/.test(q.op);
            if (q.t && rangeOp && !(target instanceof Range)) fail('A text range is required.', 424);
            if (q.t && !rangeOp && !isElement(target)) fail('An element is required.', 424);
            var r = op(q.a || [], target);
            return {r: r === undefined ? null : r};
        } catch (e) {
            return {x: String(e && e.message || e), n: (e && e.number) || 5};
        }
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Events: what the user does, reported to the surface. Keys are seen by the surface itself, before the page.
document.addEventListener('selectionchange', function () {
    if (restoring) return;
    var sig = selectionSignature();
    if (sig === lastSelection) return;
    lastSelection = sig;
    var r = selectionRangeOrNull();
    say('selection', {text: !!r && !r.collapsed});
}, true);
document.addEventListener('mouseup', function (e) {
    say('mouseup', {b: e.button === 2 ? 2 : e.button === 1 ? 4 : 1, x: e.clientX, y: e.clientY,
        s: e.shiftKey, c: e.ctrlKey, a: e.altKey});
}, true);
document.addEventListener('mousedown', function () { typingGroup = null; }, true);
document.addEventListener('keydown', function (e) {
    if (/^(Arrow|Page|Home|End)/.test(e.key)) typingGroup = null;
}, true);
document.addEventListener('beforeinput', function (e) {
    var type = e.inputType;
    if (type === 'historyUndo' || type === 'historyRedo') {
        e.preventDefault();
        if (type === 'historyUndo') undo(); else redo();
        noteSelection();
        say('selection', {text: false});
        return;
    }
    if (type === 'insertFromPaste' || type === 'insertFromPasteAsQuotation') {
        e.preventDefault();
        return;
    }
    var group = inputGroup(type);
    if (!group || group !== typingGroup) pushUndo();
    typingGroup = group;
}, true);
// Pastes go through the surface, which cleans what comes from the clipboard; copies give the stored form.
document.addEventListener('paste', function (e) { e.preventDefault(); say('paste', null); }, true);
document.addEventListener('copy', function (e) { e.preventDefault(); say('copy', null); }, true);
document.addEventListener('cut', function (e) { e.preventDefault(); say('cut', null); }, true);
// Drags inside the text move it as usual; what comes from outside is cleaned like a paste.
var dragging = false;
document.addEventListener('dragstart', function () { dragging = true; }, true);
document.addEventListener('dragend', function () { dragging = false; }, true);
document.addEventListener('drop', function (e) {
    if (dragging) return;
    e.preventDefault();
    var dt = e.dataTransfer;
    var html = dt ? dt.getData('text/html') : '', text = dt ? dt.getData('text/plain') : '';
    if (!html && !text) return;
    var r = document.caretRangeFromPoint(e.clientX, e.clientY);
    if (r) setSelection(r);
    say('drop', {html: html, text: text});
}, true);
document.addEventListener('click', function (e) {
    // Links never navigate from the text.
    if (e.target && e.target.closest && e.target.closest('a[href]')) e.preventDefault();
}, true);
document.addEventListener('DOMContentLoaded', function () {
    document.designMode = 'on';
    document.execCommand('styleWithCSS', false, false);
    document.execCommand('defaultParagraphSeparator', false, 'p');
    say('ready', null);
});
})();
