#pragma once
// The line builders by invoice type letter: the run makes a fresh builder of the
// header's type for every run.

#include "invoicing/LineBuilder.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace invoicing {

using LineBuilderFactory = std::function<std::unique_ptr<LineBuilder>()>;

// The builders by invoice type letter.
class LineBuilderRegistry
{
public:
    // `letter` must be one of the suite's item types (std::invalid_argument otherwise).
    void add(QChar letter, LineBuilderFactory factory);
    // The builder of the letter; nullptr for a letter without one.
    std::unique_ptr<LineBuilder> create(QChar letter) const;
    // Whether `type` (a stored INVTYPE) is one letter that has a builder.
    bool has(const QString& type) const;

    // The program's builders (addStandardBuilders).
    static const LineBuilderRegistry& standard();

private:
    QHash<QChar, LineBuilderFactory> m_factories;
};

// Registers every builder the program has; one line per builder (StandardBuilders.cpp).
void addStandardBuilders(LineBuilderRegistry& registry);

} // namespace invoicing
