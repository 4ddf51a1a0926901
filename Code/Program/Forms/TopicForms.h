// The record forms by topic. Each forms library registers its forms by one explicit call at
// start-up (a static registration object would be dropped by the linker from a static library);
// the competition window asks for a new form with TopicForm. A result node asks for "Result"
// with its task's results type: "DIRECT" has a form of its own, every other type the other
// result form. A topic nothing is registered for gives no form, and the window leaves its
// command disabled.
#pragma once

#include "IRecordForm.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace TopicForms {

using Factory = std::function<std::unique_ptr<IRecordForm>()>;

// The result forms are registered under "Result" with the variant "DIRECT" or an empty one.
inline QHash<QString, Factory>& Registry()
{
    static QHash<QString, Factory> registry;
    return registry;
}

inline QString RegistryKey(const QString& topic, const QString& variant)
{
    return variant.isEmpty() ? topic : topic + QLatin1Char('/') + variant;
}

inline void Register(const QString& topic, Factory factory, const QString& variant = QString())
{
    Registry().insert(RegistryKey(topic, variant), std::move(factory));
}

inline bool IsRegistered(const QString& topic, const QString& variant = QString())
{
    return Registry().contains(RegistryKey(topic, variant));
}

// A new form for a registered topic, none for any other. resultsType is the results type of the
// task of a result node ("DIRECT" or another); the window reads it from the file.
inline std::unique_ptr<IRecordForm> TopicForm(const QString& topic, const QString& resultsType = QString())
{
    static const QStringList fixed = {
        QStringLiteral("Competition"), QStringLiteral("Catalog"),        QStringLiteral("Pilot"),
        QStringLiteral("Glider"),      QStringLiteral("Origin"),         QStringLiteral("Task"),
        QStringLiteral("AttributeValue"), QStringLiteral("Attribute"),   QStringLiteral("ReportString"),
        QStringLiteral("Turnpoint")};
    QString key = topic;
    if (!fixed.contains(topic))
        key = RegistryKey(QStringLiteral("Result"),
                          resultsType == QLatin1String("DIRECT") ? QStringLiteral("DIRECT") : QString());
    const auto found = Registry().constFind(key);
    return found == Registry().constEnd() ? nullptr : found.value()();
}

} // namespace TopicForms
