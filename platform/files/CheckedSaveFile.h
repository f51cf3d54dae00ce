#pragma once

#include <QtCore/QSaveFile>

namespace platform::files {

/**
 * A QSaveFile that remembers a write which fell short of its length. The device's own error goes with the next call
 * that clears it (a seek, say), and a write the file system cut short leaves none at all; commitWhole() puts the
 * file in place only when every byte handed to it was written.
 */
class CheckedSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

    /** True when every write so far was whole and the flush succeeds; the file is not put in place yet. */
    bool isWhole();
    /** Puts the file in place when every write was whole and the flush succeeds; otherwise discards it. */
    bool commitWhole();
    /**
     * Why the file was not written: the system's cause of the first failed step (a full disk whenever it is full),
     * else the device's error.
     */
    QString failure() const;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    void noteFailure(int cause);

    QString m_shortWrite;
};

} // namespace platform::files
