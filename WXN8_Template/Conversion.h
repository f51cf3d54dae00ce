/*
 * Holds one entry of a template's list of templates it can convert from, as plain values with
 * setters that store what they are given without a check. Template::Deserialize makes an object
 * for each listed element, fills it through Deserialize and adds it to its collection under the
 * ID. Template::TemplateSupported then decides by ID and MustBeExtended whether a plan is
 * accepted, and Template::Serialize appends the element that Serialize returns.
 */
#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

namespace WXN8_Template {

/** An older template whose plans this template converts, with the files the conversion starts from. */
class Conversion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString ConversionXSL READ ConversionXSL WRITE setConversionXSL)
    Q_PROPERTY(QString DefaultWorkbook READ DefaultWorkbook WRITE setDefaultWorkbook)
    Q_PROPERTY(QString DefaultDatabase READ DefaultDatabase WRITE setDefaultDatabase)
    Q_PROPERTY(QString SeedDatabase READ SeedDatabase WRITE setSeedDatabase)
    Q_PROPERTY(bool MustBeExtended READ MustBeExtended WRITE setMustBeExtended)
    Q_PROPERTY(QString Prompt READ Prompt WRITE setPrompt)
    Q_PROPERTY(QString Prompt_Extended READ Prompt_Extended WRITE setPrompt_Extended)

public:
    explicit Conversion(QObject* parent = nullptr);

    QString ID() const { return m_id; }
    // Template's collection takes the ID as key at the time of adding, so a change made here later
    // does not move the object to another key.
    void setID(const QString& value) { m_id = value; }
    QString ConversionXSL() const { return m_conversionXsl; }
    void setConversionXSL(const QString& value) { m_conversionXsl = value; }
    QString DefaultWorkbook() const { return m_defaultWorkbook; }
    void setDefaultWorkbook(const QString& value) { m_defaultWorkbook = value; }
    QString DefaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString& value) { m_defaultDatabase = value; }
    QString SeedDatabase() const { return m_seedDatabase; }
    void setSeedDatabase(const QString& value) { m_seedDatabase = value; }
    bool MustBeExtended() const { return m_mustBeExtended; }
    void setMustBeExtended(bool value) { m_mustBeExtended = value; }
    /** Reads one conversion element; false for a null element. Raises 94 when `id` is missing. */
    bool Deserialize(const platform::xml::XmlNode& xmlValue);
    /** A new `template` element, the root of a new document. */
    platform::xml::XmlNode Serialize() const;
    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString& value) { m_prompt = value; }
    QString Prompt_Extended() const { return m_promptExtended; }
    void setPrompt_Extended(const QString& value) { m_promptExtended = value; }

private:
    // Compared as a prefix, ignoring case: an ID of "ABC7" accepts a plan made with "abc7-de".
    QString m_id;
    QString m_conversionXsl;
    QString m_defaultWorkbook;
    QString m_defaultDatabase;
    QString m_seedDatabase;
    // While true, TemplateSupported passes over this conversion unless its caller asks with
    // Extended set.
    bool m_mustBeExtended = false;
    QString m_prompt;
    QString m_promptExtended;
};

} // namespace WXN8_Template
