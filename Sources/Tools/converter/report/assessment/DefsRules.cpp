#include "report/assessment/DefsRules.h"

#include <cmath>

const std::map<ComlexityLevel, double> convertedFactorMap = {
    {COMPLEXITY_LOW, 0.95}, {COMPLEXITY_MEDIUM, 0.8}, {COMPLEXITY_HIGH, 0.5},
    {COMPLEXITY_MANUAL, 0.0}, {COMPLEXITY_UNNAMED, 0.0},
};

std::map<ComlexityLevel, long> DefsRules::CalculateRecommendedExtensionStat(
    const std::map<ComlexityLevel, long>& counts)
{
    std::map<ComlexityLevel, long> result;
    for (const auto& [level, count] : counts) {
        const auto factor = convertedFactorMap.find(level);
        result[level] = factor == convertedFactorMap.end()
                            ? 0
                            : static_cast<long>(std::lround(static_cast<double>(count) * factor->second));
    }
    return result;
}
