// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
        if (n.tagName === 'BR') {
            if (isTrailingBreak(n) || (n.parentNode && LINES.has(n.parentNode.tagName) && onlyBreak(n.parentNode) === n)) {
                // A break that shows nothing stands after the break due before its line, not before it.
                first.set(n, pending ? kind.length + 1 : kind.length);
                return;
            }
            flush();
            first.set(n, kind.length);
            push(LINE, n, 0, '\n');
            return;
        }
        if (n.tagName === 'IMG' || n.tagName === 'HR' || n.tagName === 'INPUT') {
            flush();
            first.set(n, kind.length);
            push(OBJECT, n, 0, '\ufffc');
            return;
        }
        first.set(n, kind.length);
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
        if (f !== undefined) return Math.min(f, m.length);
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
