/*
 * Helpers shared by the sample tests: they write files, build a small PDF and an index in memory,
 * and replace the environment the library runs in. SampleFolders and RecordedPrompts change state
 * of the whole process when constructed and undo it when destroyed, so they should live as long as
 * the test that needs them.
 */
#pragma once

#include "WXN8_SamplePlans/SampleLibrary.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace WXN8_SamplePlans::tests {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders, so tests can name deep paths directly. An existing file is
    // truncated and replaced.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

/** A one-page PDF with a heading and a line of text. */
inline QByteArray pdfBytes(const QString& heading)
{
    QByteArray bytes;
    {
        // The inner block matters: leaving it destroys the painter, then the writer, then the
        // buffer, which completes the PDF before the bytes are returned.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A5));
        // At 72 dots per inch one unit is one point, so the coordinates below are in points.
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Serif"), 22, QFont::Bold));
        painter.drawText(QPointF(30, 60), heading);
        painter.setFont(QFont(QStringLiteral("Liberation Serif"), 11));
        painter.drawText(QPointF(30, 100), QStringLiteral("Executive summary, market, operations and finances."));
    }
    return bytes;
}

/** One `plan` element of an index. */
inline QString planXml(const QString& key,
                       const QString& name,
                       const QString& category,
                       const QString& keywords = QString(),
                       const QString& sic = QString(),
                       const QString& edition = QStringLiteral("SBP"))
{
    // The key names both files, so "cafe" gives files/cafe.pdf and files/cafe.sbp. Values are
    // inserted as they are and must not contain XML markup characters.
    return QStringLiteral("<plan><PlanName>%1</PlanName><PlanTitle>%1 plan</PlanTitle><Desc>About %1.</Desc>"
                          "<SIC>%4</SIC><Category>%2</Category><Keywords>%3</Keywords><PDFURL>files/%5.pdf</PDFURL>"
                          "<PlanURL>files/%5.sbp</PlanURL><EditionID>%6</EditionID></plan>")
        .arg(name, category, keywords, sic, key, edition);
}

inline QString indexXml(const QString& plans, const QString& modifiedId = QStringLiteral("m1"))
{
    // The plans are inserted unchecked, which lets a test pass a deliberately incomplete element.
    return QStringLiteral("<?xml version=\"1.0\"?><samples v=\"2\" modifiedid=\"%1\">%2</samples>")
        .arg(modifiedId, plans);
}

/** A private folder for the test's samples, and the all-users data folder pointed at an empty one beside it. */
class SampleFolders
{
public:
    SampleFolders()
    {
        // The member root is constructed before this body runs, so its path is ready. The
        // common-data folder is named but not created.
        qputenv("WXN8_COMMON_DATA", (root.path() + QStringLiteral("/common-data")).toUtf8());
    }
    ~SampleFolders() { qunsetenv("WXN8_COMMON_DATA"); }

    QString path(const QString& relative) const { return root.path() + QLatin1Char('/') + relative; }

    // Deletes the folder and its contents when destroyed.
    QTemporaryDir root;
};

/** Records the messages and answers the questions of the library. */
class RecordedPrompts : public SamplePrompts
{
public:
    // Keeps the prompts that were installed before and puts them back at the end, so nested
    // recorders must end in reverse order.
    RecordedPrompts() { m_previous = SampleLibrary::installPrompts(this); }
    ~RecordedPrompts() override { SampleLibrary::installPrompts(m_previous); }

    void message(QWidget*, const QString& text, Icon, const QString&) override { messages << text; }
    bool question(QWidget*, const QString& text, const QString&) override
    {
        questions << text;
        // Every question gets the same reply, yes unless the test changes answer.
        return answer;
    }

    QStringList messages;
    QStringList questions;
    bool answer = true;

private:
    SamplePrompts* m_previous = nullptr;
};

} // namespace WXN8_SamplePlans::tests
