/*
 * Gives test tables one-call makers for VB values and a comparison that reports type and value on
 * failure. The makers fix the exact stored type, because sameValue rejects a type mismatch before
 * it looks at the values.
 */
#pragma once

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <cmath>
#include <functional>
#include <string>

// Short makers for VB values in test tables.
namespace vbtest {

inline QVariant E() { return QVariant(); }
inline QVariant N() { return com::NullValue(); }
// fromValue keeps the 16-bit type; QVariant(v) would hold an int, which is the Long that L makes.
inline QVariant I(int v) { return QVariant::fromValue(qint16(v)); }
inline QVariant L(qint32 v) { return QVariant(v); }
inline QVariant D(double v) { return QVariant(v); }
inline QVariant F(float v) { return QVariant(v); }
inline QVariant S(const char* v) { return QVariant(QString::fromUtf8(v)); }
inline QVariant B(bool v) { return QVariant(v); }
inline QVariant By(int v) { return QVariant::fromValue(quint8(v)); }
inline QVariant Cy(double v) { return QVariant::fromValue(com::Currency::fromDouble(v)); }
inline QVariant Dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QVariant::fromValue(com::Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, mi, s))));
}

/** Same VB type and value (doubles within a relative 1e-12). */
inline ::testing::AssertionResult sameValue(const QVariant& actual, const QVariant& expected)
{
    const int ta = com::varTypeOf(actual);
    const int te = com::varTypeOf(expected);
    auto describe = [](const QVariant& v) {
        QString text;
        // CStr can throw for a value without a text form; the catch keeps the failure message from
        // ending the test.
        try {
            text = com::isNull(v) ? QStringLiteral("Null") : com::CStr(v);
        } catch (const com::ComError&) {
            text = QStringLiteral("?");
        }
        return com::typeName(v).toStdString() + " " + text.toStdString();
    };
    if (ta != te)
        return ::testing::AssertionFailure() << "got " << describe(actual) << ", expected " << describe(expected);
    bool same = false;
    if (ta == com::vbDouble || ta == com::vbSingle || ta == com::vbDate) {
        const double a = ta == com::vbDate ? actual.value<com::Date>().days() : actual.toDouble();
        const double e = ta == com::vbDate ? expected.value<com::Date>().days() : expected.toDouble();
        // The tolerance never drops below 1e-12, so for expected values under 1 it is absolute.
        // For 4294967296 it is about 0.004.
        same = std::fabs(a - e) <= 1e-12 * std::max(1.0, std::fabs(e));
    } else {
        // Other types must match exactly; the type check above has already ruled out mixed pairs.
        same = actual == expected;
    }
    if (!same)
        return ::testing::AssertionFailure() << "got " << describe(actual) << ", expected " << describe(expected);
    return ::testing::AssertionSuccess();
}

using testsupport::errorOf;

} // namespace vbtest
