#pragma once

#include "WXN8_Diag/IComponent.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace WXN8_Diag {

/** A program of ours: present and executable; its version is the recorded program version. */
class ProgramComponent : public IComponent
{
public:
    ProgramComponent(QString name, QString path, QString version);
    QString Name() const override { return m_name; }
    QString Filename() const override { return m_path; }
    QString Version() const override;
    bool Test() override;

private:
    QString m_name;
    QString m_path;
    QString m_version;
};

/** A shared library: it works when the loader can load it with everything it needs. */
class LibraryComponent : public IComponent
{
public:
    /** `version` empty: read from the name of the file the path leads to ("libQt6Core.so.6.4.2" gives 6.4.2). */
    LibraryComponent(QString name, QString path, QString version = QString());
    QString Name() const override { return m_name; }
    QString Filename() const override { return m_path; }
    QString Version() const override;
    bool Test() override;

private:
    QString m_name;
    QString m_path;
    QString m_version;
};

/** A file or folder that only has to be there (a spelling dictionary folder with a dictionary in it...). */
class FileComponent : public IComponent
{
public:
    FileComponent(QString name, QString path, QString pattern = QString());
    QString Name() const override { return m_name; }
    QString Filename() const override { return m_path; }
    QString Version() const override { return QString(); }
    bool Test() override;

private:
    QString m_name;
    QString m_path;
    QString m_pattern;
};

/** A font family the program's documents use, in its font file, known to the font system. */
class FontComponent : public IComponent
{
public:
    FontComponent(QString name, QString path, QString family);
    QString Name() const override { return m_name; }
    QString Filename() const override { return m_path; }
    QString Version() const override { return QString(); }
    bool Test() override;

private:
    QString m_name;
    QString m_path;
    QString m_family;
};

/** Printing: the print system's library, and at least one printer set up. */
class PrinterComponent : public LibraryComponent
{
public:
    using LibraryComponent::LibraryComponent;
    bool Test() override;
};

/**
 * The components of this installation, in order: the programs recorded for the machine, every library the main
 * program and our own libraries need (ours found through their search folders, the system's through the loader),
 * the spelling dictionaries, the fonts, printing, the PDF viewer and the mail program.
 */
namespace ComponentTable {

QList<std::shared_ptr<IComponent>> build();
/** The first PDF viewer the program can hand a file to; empty when there is none. */
QString pdfViewer();

} // namespace ComponentTable
} // namespace WXN8_Diag
