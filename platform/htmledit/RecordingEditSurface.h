#pragma once

#include "platform/htmledit/EditSurface.h"

#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace platform::htmledit {

/**
 * A stand-in for the editing surface in tests of the code that uses it. Every call on the surface, its document,
 * its elements and its ranges is written to log() as one line:
 *
 *     document.execCommand(Bold,false,)      range1.collapse(true)      body.innerHTML=<P>x</P>
 *
 * Objects are named: "document", "body", "head", elements by the answer that produced them, ranges "range1",
 * "range2"... in the order they are made. Answers come from setAnswer(), by the whole call ("range2.inRange(range1)")
 * or by object and member ("range2.inRange", or "range.inRange" for every range); an element is answered by its name (a QString), a list of elements
 * by a QStringList. A value set through a member is answered by its getter ("body.innerHTML"). Otherwise the
 * answer is neutral: empty text, false, 0, no element; execCommand, queryCommandSupported and queryCommandEnabled
 * answer true, designMode "on", selectionType "Text". setFailure() makes a call raise error 5. The signals are
 * raised by the test itself.
 */
class RecordingEditSurface : public EditSurface
{
    Q_OBJECT
public:
    explicit RecordingEditSurface(QWidget* parent = nullptr);
    ~RecordingEditSurface() override;

    void navigate(const QString& url) override;
    /** True for the number of asks set by setBusyPolls(), then false. */
    bool isBusy() const override;
    bool waitWhileBusy(int timeoutMs = 20000) override;
    std::shared_ptr<EditDocument> document() override;
    QString pictureFolder() const override;
    void setPictureFolder(const QString& folder) override;

    const QStringList& log() const;
    void clearLog();
    void setAnswer(const QString& call, const QVariant& answer);
    void setFailure(const QString& call);
    void setBusyPolls(int count);

    struct Recorder;

private:
    std::shared_ptr<Recorder> m_recorder;
};

} // namespace platform::htmledit
