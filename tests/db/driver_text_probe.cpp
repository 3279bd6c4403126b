// Writes a float's text as an ODBC driver does (with the C library, in the process's numeric
// locale) once the console's application object exists, and prints the decimal point the
// environment's locale asks for, that text and the number the console reads from it.
#include <langinfo.h>
#include <locale.h>

#include <cstdio>

#include "db/connection.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    const locale_t environment = newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (environment == nullptr) {
        std::fprintf(stderr, "the environment's locale cannot be loaded\n");
        return 1;
    }
    const char* point = nl_langinfo_l(RADIXCHAR, environment);
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", 0.1);
    const QVariant read = db::readValue(QString::fromLatin1(text), db::Reading::ApproximateNumber);
    std::printf("%s %s %s\n", point, text, qPrintable(QString::number(read.toDouble())));
    freelocale(environment);
    return 0;
}
