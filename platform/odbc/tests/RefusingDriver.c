/* An ODBC driver that refuses every log-in with state 28000. Its message repeats the credentials it was given,
 * so that tests can check the caller keeps them out of what it reports. */
#include <sql.h>
#include <sqlext.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps the entry points visible even in a build that hides symbols by default, since the driver
   manager looks them up by name. */
#define EXPORT __attribute__((visibility("default")))

/* The last refusal, shared by the whole process and not kept per handle. SQLConnect fills it and
   sets pending, and the diagnostic functions read it while pending is set. */
static char message[1024];
static int pending;

/* Copies a counted or null-terminated ODBC text into a fixed buffer and terminates it. A null
   pointer gives an empty text. size must be at least 1 to leave room for the terminator. */
static void copyText(char* target, size_t size, const SQLCHAR* text, SQLSMALLINT length)
{
    size_t n = 0;
    if (text) {
        n = length == SQL_NTS ? strlen((const char*)text) : (size_t)length;
        /* Cuts what does not fit: with a buffer of 128, a text of 200 bytes keeps 127 and the
           terminator. */
        if (n >= size)
            n = size - 1;
        memcpy(target, text, n);
    }
    target[n] = 0;
}

EXPORT SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output)
{
    (void)type;
    (void)input;
    *output = calloc(1, 16);
    /* Environment, connection and other handles are alike here, a small zeroed block that is not
       read again. It exists so that each handle is a distinct pointer that can be freed. */
    return *output ? SQL_SUCCESS : SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    (void)type;
    free(handle);
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    (void)env;
    (void)attribute;
    (void)value;
    (void)length;
    /* Attributes are accepted and ignored, so that setting up the environment does not fail before
       the log-in that is to be refused. */
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
{
    (void)dbc;
    (void)attribute;
    (void)value;
    (void)length;
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLConnect(SQLHDBC dbc,
                                    SQLCHAR* dsn,
                                    SQLSMALLINT dsnLength,
                                    SQLCHAR* user,
                                    SQLSMALLINT userLength,
                                    SQLCHAR* password,
                                    SQLSMALLINT passwordLength)
{
    char dsnText[128];
    char userText[128];
    char passwordText[128];
    (void)dbc;
    copyText(dsnText, sizeof dsnText, dsn, dsnLength);
    copyText(userText, sizeof userText, user, userLength);
    copyText(passwordText, sizeof passwordText, password, passwordLength);
    /* The five inserted texts have at most 127 bytes each, 635 together, so with the fixed words
       the message fits in its 1024 bytes and the final PWD part is not cut. */
    snprintf(message,
             sizeof message,
             "Login failed for user '%s' with password '%s' (DSN=%s;UID=%s;PWD=%s)",
             userText,
             passwordText,
             dsnText,
             userText,
             passwordText);
    /* Set after the message is complete; from here the diagnostic functions have one record to
       report. */
    pending = 1;
    return SQL_ERROR;
}

EXPORT SQLRETURN SQL_API SQLDisconnect(SQLHDBC dbc)
{
    (void)dbc;
    return SQL_SUCCESS;
}

/* Called by both entry points directly: a call through an exported name would reach the driver manager's. */
static SQLRETURN diagnosticRecord(
    SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* nativeError, SQLCHAR* text, SQLSMALLINT size, SQLSMALLINT* length)
{
    /* There is at most one record. A caller that asks for record 2, or asks before a failed
       log-in, gets SQL_NO_DATA, which ends its loop. */
    if (record != 1 || !pending)
        return SQL_NO_DATA;
    /* Six bytes are the five characters of the state and its terminator. */
    if (state)
        memcpy(state, "28000", 6);
    if (nativeError)
        *nativeError = 18456;
    /* The full length is reported even when the text below is cut, so that the caller can tell it
       was cut. */
    if (length)
        *length = (SQLSMALLINT)strlen(message);
    if (text && size > 0) {
        /* strncpy leaves the buffer without a terminator when the message fills it, hence the
           explicit zero in the last byte. */
        strncpy((char*)text, message, (size_t)size - 1);
        text[size - 1] = 0;
    }
    return SQL_SUCCESS;
}

EXPORT SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type,
                                       SQLHANDLE handle,
                                       SQLSMALLINT record,
                                       SQLCHAR* state,
                                       SQLINTEGER* nativeError,
                                       SQLCHAR* text,
                                       SQLSMALLINT size,
                                       SQLSMALLINT* length)
{
    (void)type;
    (void)handle;
    /* Reading a record here leaves pending set, so the same record can be read repeatedly, unlike
       through SQLError. */
    return diagnosticRecord(record, state, nativeError, text, size, length);
}

EXPORT SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type,
                                         SQLHANDLE handle,
                                         SQLSMALLINT record,
                                         SQLSMALLINT identifier,
                                         SQLPOINTER info,
                                         SQLSMALLINT size,
                                         SQLSMALLINT* length)
{
    (void)type;
    (void)handle;
    (void)size;
    (void)length;
    /* Record 0 is the header, and the number of records is the one header field answered. */
    if (record == 0 && identifier == SQL_DIAG_NUMBER) {
        *(SQLINTEGER*)info = pending ? 1 : 0;
        return SQL_SUCCESS;
    }
    return SQL_NO_DATA;
}

EXPORT SQLRETURN SQL_API SQLError(SQLHENV env,
                                  SQLHDBC dbc,
                                  SQLHSTMT stmt,
                                  SQLCHAR* state,
                                  SQLINTEGER* nativeError,
                                  SQLCHAR* text,
                                  SQLSMALLINT size,
                                  SQLSMALLINT* length)
{
    SQLRETURN status;
    (void)env;
    (void)stmt;
    (void)dbc;
    status = diagnosticRecord(1, state, nativeError, text, size, length);
    /* SQLError takes no record number, so callers repeat it until SQL_NO_DATA. Without clearing
       the record that loop would not end. */
    pending = 0;
    return status;
}
