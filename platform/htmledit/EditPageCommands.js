// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
    // Blocks that went, each with the block that took its children in the same order.
    var moved = [];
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
            moved.push([li, p]);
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
            moved.push([p, li]);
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
    // An end that stood in a block that went stands at the same place of the block that took its children.
    function placed(node, offset) {
        if (node.isConnected) return [node, offset];
        for (var m = 0; m < moved.length; ++m) {
            if (moved[m][0] === node && moved[m][1].isConnected)
                return [moved[m][1], Math.min(offset, moved[m][1].childNodes.length)];
        }
        return [root(), 0];
    }
    try {
        var again = document.createRange();
        var start = placed(saved[0], saved[1]), end = placed(saved[2], saved[3]);
        again.setStart(start[0], start[1]);
        again.setEnd(end[0], end[1]);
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
// Bold, italic or underline turned on or off at a caret go onto what is typed there next: kept here, since the
// engine's own memory of them ends with any setting of the selection, even to where it was. Off is kept as false.
var TYPED_TAGS = {bold: 'B', italic: 'I', underline: 'U'};
var typedFormats = null;
function typedFormatsHere() {
    return typedFormats && typedFormats.at === selectionSignature() ? typedFormats.on : null;
}
function toggleTypedFormat(key) {
    var on = typedFormatsHere();
    if (!on) { typedFormats = {at: selectionSignature(), on: {}}; on = typedFormats.on; }
    if (Object.prototype.hasOwnProperty.call(on, key)) {
        // Back to the format of the text around.
        var ended = on[key] === false;
        delete on[key];
        return ended ? document.execCommand(COMMANDS[key]) : true;
    }
    if (document.queryCommandState(COMMANDS[key])) {
        // Off where the text around is formatted: the engine ends the format for what comes, and so does this.
        on[key] = false;
        return document.execCommand(COMMANDS[key]);
    }
    on[key] = true;
    return true;
}
function formatsOf(on, value) {
    return Object.keys(on || {}).filter(function (key) { return on[key] === value; });
}
// Puts typed text, in the formats asked for at the caret, where the caret is; false when none were asked for.
function typeWithFormats(text) {
    var on = typedFormatsHere();
    typedFormats = null;
    var r = selectionRangeOrNull();
    if (!on || !r || !r.collapsed || !text) return false;
    r = r.cloneRange();
    var starting = formatsOf(on, true), ending = formatsOf(on, false);
    if (!starting.length && !ending.length) return false;
    // The text of a format ended here goes outside the format's element, which is split at the caret.
    ending.forEach(function (key) {
        var e = formatElementAbove(r.startContainer, FORMAT_ELEMENTS[key]);
        if (!e) return;
        var point = splitTo(r.startContainer, r.startOffset, e.parentNode);
        r.setStart(point[0], point[1]);
        r.collapse(true);
    });
    var node = document.createTextNode(text), outer = node;
    starting.forEach(function (key) {
        var e = document.createElement(TYPED_TAGS[key]);
        e.appendChild(outer);
        outer = e;
    });
    r.insertNode(outer);
    var after = document.createRange();
    after.setStart(node, text.length);
    after.collapse(true);
    setSelection(after);
    noteSelection();
    return true;
}
// A format ended at the caret stays ended in the paragraph Return starts there, though the engine copies the format's
// element around the caret into it: an emptied copy goes, so what is typed next (a bullet too) is plain.
var FORMAT_ELEMENTS = {bold: ['B', 'STRONG'], italic: ['I', 'EM'], underline: ['U']};
function formatElementAbove(n, tags) {
    for (var e = n; e && e !== root(); e = e.parentNode) {
        if (isElement(e) && tags.indexOf(e.tagName) >= 0) return e;
        if (isBlock(e)) return null;
    }
    return null;
}
function formatsEndedAtCaret() {
    var r = selectionRangeOrNull();
    if (!r || !r.collapsed) return null;
    var kept = typedFormatsHere();
    var ended = Object.keys(FORMAT_ELEMENTS).filter(function (key) {
        if (!formatElementAbove(r.startContainer, FORMAT_ELEMENTS[key])) return false;
        if (kept && kept[key] === false) return true;
        try { return !document.queryCommandState(COMMANDS[key]); } catch (e) { return false; }
    });
    return ended.length ? ended : null;
}
function dropEndedFormats(ended) {
    var r = selectionRangeOrNull();
    if (!r || !r.collapsed) return;
    var line = paragraphOf(r.startContainer);
    if (!line || line.textContent.trim() !== '') return;
    var copies = [];
    ended.forEach(function (key) {
        for (var e = formatElementAbove(r.startContainer, FORMAT_ELEMENTS[key]); e && line.contains(e);
             e = formatElementAbove(e.parentNode, FORMAT_ELEMENTS[key]))
            copies.push(e);
    });
    if (!copies.length) return;
    copies.forEach(function (e) {
        while (e.firstChild) e.parentNode.insertBefore(e.firstChild, e);
        e.parentNode.removeChild(e);
    });
    var caret = document.createRange();
    caret.setStart(line, 0);
    caret.collapse(true);
    setSelection(caret);
    noteSelection();
}
function changes(key) { return key !== 'selectall' && key !== 'undo' && key !== 'redo'; }
function exec(name, value) {
    var key = commandOf(name);
    if (COMMANDS[key] === 'host') fail('The command is carried out by the surface.');
    if (TYPED_TAGS[key]) {
        var caret = selectionRangeOrNull();
        if (caret && caret.collapsed) {
            var toggled = toggleTypedFormat(key);
            noteSelection();
            return !!toggled;
        }
    }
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
    var typed = TYPED_TAGS[key] ? typedFormatsHere() : null;
    if (typed && Object.prototype.hasOwnProperty.call(typed, key)) return typed[key];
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
