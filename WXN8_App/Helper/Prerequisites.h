#pragma once

namespace WXN8_App {

/** What the program needs of the machine, checked each time an application object is made. */
namespace Prerequisites {

/** True when the HTML engine loads and shows a page. */
bool HtmlEngineOK();
/** True when the desktop names a default viewer for PDF files. */
bool IsPDFReaderInstalled();
/** The desktop's accessibility layer is part of Qt here: always true. */
bool HasAccessibility();
/** The script engine is the program's own: never a known bad version. */
bool IsBadScriptVersion();

/** Runs the tests in order; the first that fails raises the object error (0x80040000) with its message. */
void Check();

} // namespace Prerequisites
} // namespace WXN8_App
