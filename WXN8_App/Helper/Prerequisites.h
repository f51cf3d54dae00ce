#pragma once

#include <QtCore/QString>

#include <memory>
#include <optional>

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

/**
 * The HTML engine's test run alongside other work: the probe page starts loading when the object is made, and
 * result() waits (bounded, as a synchronous load does) for the answer. HtmlEngineOK() is one made and asked at once.
 */
class HtmlEngineCheck
{
public:
    HtmlEngineCheck();
    ~HtmlEngineCheck();
    HtmlEngineCheck(const HtmlEngineCheck&) = delete;
    HtmlEngineCheck& operator=(const HtmlEngineCheck&) = delete;

    /** True when the engine showed the probe page; the first call waits for it and frees the probe. */
    bool result();
    /** The temporary folder when the probe page could not be written there (full, or not a writable folder). */
    QString tempFolderFault() const { return m_tempFolderFault; }

private:
    struct Probe;
    std::unique_ptr<Probe> m_probe;
    std::optional<bool> m_result;
    QString m_tempFolderFault;
};

/** Runs the tests in order; the first that fails raises the object error (0x80040000) with its message. */
void Check();
/** The message for a failed HTML engine check: the temporary folder's fault when it was that, else the engine's. */
QString htmlEngineMessage(const HtmlEngineCheck& check);
/** The message for a temporary folder that is full or cannot be written, naming it. */
QString tempFolderMessage(const QString& folder);

} // namespace Prerequisites
} // namespace WXN8_App
