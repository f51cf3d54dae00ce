#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

class QTemporaryDir;

namespace WXN8_PlanData {

/**
 * The private folder (mode 0700) where one open plan's pictures are written as files, removed when the plan
 * closes. File names come from plan data, so every id and extension is checked before anything is written:
 * an id is 32 hex digits or 1..64 of letters, digits, "_" and "-"; an extension is one of png, jpg, jpeg, gif,
 * bmp, wmf, emf (any letter case). A refused name raises com::ComError 52 and writes nothing.
 */
class PlanPictureFolder
{
public:
    PlanPictureFolder();
    ~PlanPictureFolder();
    PlanPictureFolder(const PlanPictureFolder&) = delete;
    PlanPictureFolder& operator=(const PlanPictureFolder&) = delete;

    /** The folder with a trailing "/", created on first use; "" once closed or when it cannot be made. */
    QString path();
    /** Writes the bytes as `id.extension` in the folder (replacing an earlier copy) and returns the file's path. */
    QString writePicture(const QString& id, const QString& extension, const QByteArray& bytes);
    /** As writePicture, into a folder that the caller owns (ending in a separator). */
    static QString writePictureIn(const QString& folder, const QString& id, const QString& extension,
                                  const QByteArray& bytes);
    /** Removes the folder with everything in it; later writes are refused. */
    void close();
    bool isClosed() const { return m_closed; }

    static bool isValidId(const QString& id);
    static bool isAllowedExtension(const QString& extension);
    /** `id.extension` when both pass; raises com::ComError 52 with the reason otherwise. */
    static QString checkedFileName(const QString& id, const QString& extension);
    /** Splits "ID.ext" at its last dot and checks both parts (as checkedFileName). */
    static QString checkedFileName(const QString& newFileName);

    /** The folder for pictures of items that belong to no open plan; removed at exit. */
    static std::shared_ptr<PlanPictureFolder> unattached();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_closed = false;
};

} // namespace WXN8_PlanData
