/*
 * Writes picture bytes to disk under checked names, inside a temporary directory that lives no
 * longer than its owner object. writePicture() checks the name, gets the directory from path() and
 * hands over to the static writePictureIn(), which also serves folders owned by the caller. A
 * refused name or a failed write ends in refuse(), which raises, so a returned path belongs to a
 * file whose bytes were all written.
 */
#include "WXN8_PlanData/items/PlanPictureFolder.h"

#include "WXN8_PlanData/plan/PlanTexts.h"

#include "common/TempFolder.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

[[noreturn]] void refuse(const QString& description)
{
    com::raise(com::ComError::BadFileNameOrNumber, u"PlanPictureFolder"_s, description);
}

} // namespace

PlanPictureFolder::PlanPictureFolder() = default;

PlanPictureFolder::~PlanPictureFolder()
{
    close();
}

QString PlanPictureFolder::path()
{
    if (m_closed)
        return QString();
    // m_dir is set only after the directory exists, so a failed attempt leaves it null and the
    // next call tries again.
    if (!m_dir) {
        const QString root = common::TempFolder::path();
        if (root.isEmpty())
            return QString();
        auto dir = std::make_unique<QTemporaryDir>(root + u"/pictures-XXXXXX"_s);
        if (!dir->isValid())
            return QString();
        QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir = std::move(dir);
    }
    return m_dir->path() + QLatin1Char('/');
}

QString PlanPictureFolder::writePicture(const QString& id, const QString& extension, const QByteArray& bytes)
{
    // Checked before path() so that a refused name does not even create the folder;
    // writePictureIn() checks again because it can be called directly.
    checkedFileName(id, extension);
    const QString folder = path();
    if (folder.isEmpty())
        refuse(PlanTexts::text(u"picturefoldermissing"_s, u"The picture folder of the plan is closed or cannot be created."_s));
    return writePictureIn(folder, id, extension, bytes);
}

QString PlanPictureFolder::writePictureIn(const QString& folder,
                                          const QString& id,
                                          const QString& extension,
                                          const QByteArray& bytes)
{
    const QString name = checkedFileName(id, extension);
    // Plain concatenation: "/tmp/x/" and "a.png" give "/tmp/x/a.png", but without the final
    // separator the file would become "/tmp/xa.png".
    const QString target = folder + name;
    // A fresh file every time: an earlier file (or a link planted in its place) is removed, never followed.
    QFile::remove(target);
    QFile file(target);
    // NewOnly makes the open fail when the name exists again after the removal, instead of writing
    // into that file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        refuse(PlanTexts::text(u"picturefilenotcreated"_s, u"The picture file %1 cannot be created: %2"_s, {name, file.errorString()}));
    // write() may only fill a buffer, so a full disk can show up first at flush(); a partly
    // written file is deleted before raising.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(target);
        refuse(PlanTexts::text(u"picturefilenotwritten"_s, u"The picture file %1 cannot be written."_s, {name}));
    }
    file.close();
    return target;
}

void PlanPictureFolder::close()
{
    m_closed = true;
    // Destroying the QTemporaryDir deletes the directory, so paths returned earlier no longer lead
    // to a file. m_closed then keeps path() from making a new one.
    m_dir.reset();
}

bool PlanPictureFolder::isValidId(const QString& id)
{
    // Unlike `$`, `\z` does not accept a trailing line break. Dots and slashes are outside the
    // set, so an id cannot lead to another folder.
    static const QRegularExpression pattern(u"\\A[A-Za-z0-9_-]{1,64}\\z"_s);
    return pattern.match(id).hasMatch();
}

bool PlanPictureFolder::isAllowedExtension(const QString& extension)
{
    static const QStringList allowed{u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"bmp"_s, u"wmf"_s, u"emf"_s};
    return allowed.contains(extension.toLower());
}

QString PlanPictureFolder::checkedFileName(const QString& id, const QString& extension)
{
    if (!isValidId(id))
        refuse(PlanTexts::text(u"pictureidrefused"_s,
                              u"The picture id \"%1\" is not a valid id (letters, digits, \"_\" and \"-\", at most 64)."_s,
                              {id}));
    if (!isAllowedExtension(extension)) {
        refuse(PlanTexts::text(u"pictureextensionrefused"_s,
                               u"The picture extension \"%1\" is not one of png, jpg, jpeg, gif, bmp, wmf, emf."_s,
                               {extension}));
    }
    return id + QLatin1Char('.') + extension;
}

QString PlanPictureFolder::checkedFileName(const QString& newFileName)
{
    const qsizetype dot = newFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return checkedFileName(newFileName, QString());
    // "pic.PNG" passes and keeps its letter case; "a.b.png" splits into "a.b" and "png" and is
    // refused for the dot in the id.
    return checkedFileName(newFileName.left(dot), newFileName.mid(dot + 1));
}

std::shared_ptr<PlanPictureFolder> PlanPictureFolder::unattached()
{
    // All callers share this one object, so close() on it would end picture writing for every one
    // of them.
    static const std::shared_ptr<PlanPictureFolder> folder = std::make_shared<PlanPictureFolder>();
    return folder;
}

} // namespace WXN8_PlanData
