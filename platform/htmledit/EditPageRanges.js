// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
