// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
