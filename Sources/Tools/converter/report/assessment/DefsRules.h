// The assessment's complexity levels and how much of each level's work the
// converter takes off the migration (the factor of the level).
//
// Stand-in: the assessment rules that read the definitions file are not
// built; this keeps the counts it is given and computes the recommended
// figures from them.
#pragma once

#include <map>
#include <string>

enum ComlexityLevel : int {
    COMPLEXITY_LOW = 1,
    COMPLEXITY_MEDIUM = 5,
    COMPLEXITY_HIGH = 20,
    COMPLEXITY_MANUAL = 50,
    COMPLEXITY_UNNAMED = 51,
};

// 1 Low 0.95, 5 Medium 0.8, 20 High 0.5, 50 Manual 0, 51 0.
extern const std::map<ComlexityLevel, double> convertedFactorMap;

class DefsRules {
public:
    // Each level's count times its factor, rounded; a level without a
    // factor gives 0.
    static std::map<ComlexityLevel, long> CalculateRecommendedExtensionStat(
        const std::map<ComlexityLevel, long>& counts);

    void SetPath(const std::string& path) { m_path = path; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
