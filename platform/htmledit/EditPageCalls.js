// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
function rangeShows(rect) {
    return rect && !(rect.width === 0 && rect.height === 0 && rect.top === 0);
}
function scrollRangeIntoView(r, top) {
    var rect = r.getBoundingClientRect();
    if (!rangeShows(rect)) {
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
    // The words from the range's start on, each [start, end, text], as expanding and moving by words meets them.
    rWords: function (a, r) {
        var g = rangeGaps(r), m = g[0], n = m.length, out = [];
        for (var s = g[1]; s < n; ++s) {
            if (!isWordStart(m, s)) continue;
            var e = wordEnd(m, s);
            if (e === s) e = s + 1;
            out.push([s, e, textBetween(m, s, e)]);
            s = e - 1;
        }
        return out;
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
    rRect: function (a, r) {
        var b = r.getBoundingClientRect();
        return rangeShows(b) ? [Math.floor(b.left), Math.floor(b.top), Math.ceil(b.width), Math.ceil(b.height)] : [];
    },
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
