// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
