// A part of the editing page's script: WebEditSurface.cpp joins the parts in order into one function scope.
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
    if (type === 'insertText' && typedFormats && typeWithFormats(e.data)) e.preventDefault();
    endedFormats = type === 'insertParagraph' ? formatsEndedAtCaret() : null;
}, true);
// The engine may name the input of Return otherwise than its beforeinput: what that asked for is done whatever.
var endedFormats = null;
document.addEventListener('input', function () {
    if (endedFormats) dropEndedFormats(endedFormats);
    endedFormats = null;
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
