#include "test_registry.h"

#include <QApplication>
#include <QTest>

// Runs every registered test class. "-class Name" limits the run to one class; every other
// argument goes to QtTest (for example a test function's name).
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString onlyClass;
    const int classArg = args.indexOf(QStringLiteral("-class"));
    if (classArg >= 0 && classArg + 1 < args.size()) {
        onlyClass = args.at(classArg + 1);
        args.remove(classArg, 2);
    }
    int failures = 0;
    for (const auto &factory : testsupport::registeredTests()) {
        std::unique_ptr<QObject> test = factory();
        if (!onlyClass.isEmpty() && onlyClass != QLatin1String(test->metaObject()->className()))
            continue;
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
