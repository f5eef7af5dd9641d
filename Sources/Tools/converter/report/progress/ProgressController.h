// The run's progress: one fraction that grows from 0 to 1 over the phases of
// a run (initialisation, reading the source, converting and exporting the
// objects), reported to the parent process as progress events, as lines on
// standard output, or not at all.
//
// Each phase and each object is a ProgressStage holding a weight (its share
// of the whole run); a stage that stops adds what it has not yet handed to
// its sub-stages to the fraction. Export threads stop their stages while the
// main thread converts, so every stage change holds the controller's mutex.
// A report is made only when the fraction grew visibly, so that thousands of
// small objects do not flood the parent with datagrams.
#pragma once

#include "channel/IEvent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

class ProgressController;

namespace ProgressDetail {
struct Shared;
}

class ProgressStage {
public:
    ProgressStage(std::shared_ptr<ProgressDetail::Shared> shared, unsigned long steps, double weight);
    ProgressStage(const ProgressStage&) = delete;
    ProgressStage& operator=(const ProgressStage&) = delete;

    // A sub-stage of steps steps and the given weight, taken from this
    // stage's remaining weight (never below 0). Once this stage has as many
    // sub-stages as it has steps, a further one reports no progress.
    std::shared_ptr<ProgressStage> makeSubStage(unsigned long steps, double weight);

    // Marks the stage finished and adds its remaining weight to the
    // progress; only the first call counts.
    void stop();

    bool stopped() const;
    double remainingWeight() const;

private:
    friend class ProgressController;
    std::shared_ptr<ProgressStage> makeSubStageLocked(unsigned long steps, double weight);
    void stopLocked();

    std::shared_ptr<ProgressDetail::Shared> m_shared;
    unsigned long m_steps;
    unsigned long m_subStages = 0;
    double m_remaining;
    bool m_stopped = false;
};

using ProgressStagePtr = std::shared_ptr<ProgressStage>;

class ProgressController {
public:
    enum Mode { kNone = 0, kEvents = 1, kScreen = 2 };

    // The phase weights of a run; they add up to 1.
    static constexpr double kInitializationWeight = 0.02;
    static constexpr double kReadingWeight = 0.13;
    static constexpr double kConversionWeight = 0.85;
    // The least growth of the fraction that is reported.
    static constexpr double kVisibleStep = 0.001;

    // In its first-conversion-cycle state, reporting nothing.
    ProgressController();
    ~ProgressController();
    ProgressController(const ProgressController&) = delete;
    ProgressController& operator=(const ProgressController&) = delete;

    // 0 no reports, 1 progress events through the sender, 2 lines on
    // standard output.
    void useProgressManager(int mode);
    // The sender of mode 1; the driver makes it when the parent gave a port.
    void setEventSender(std::shared_ptr<IEventSender> sender);

    // Creates the progress manager and the phases on first use; every other
    // operation does nothing before it.
    void initProgress();
    void startPhaseInitialization();
    void stopPhaseInitialization_startPhaseReading();
    // The conversion phase is shared by that many objects.
    void stopPhaseReading_startPhaseConversion(unsigned long objectCount);

    // The export stage of a table or another object of a kind below 17, for
    // the caller to stop; empty for other kinds or before initProgress.
    ProgressStagePtr startStageExport(const std::string& logName, int kind);

    // The conversion of one object: pre-conversion, translation and
    // post-conversion. With skip true, startStagePreConversion only records
    // that the object's stages are skipped, and the stopStagePostConversion
    // with skip true that follows only clears the record.
    void startStagePreConversion(const std::string& logName, int kind, bool skip);
    void stopStagePreConversion_startStageTranslation(const std::string& logName, int kind);
    void stopStageTranslation(const std::string& logName, int kind);
    void startStagePostConversion(const std::string& logName, int kind);
    void stopStagePostConversion(const std::string& logName, int kind, bool skip);

    // The translator's report of its stages (stage, stage count, stage name,
    // and three values it does not explain): the object in translation
    // advances by one step of stage count. Returns 0: go on.
    int translatorCallback(unsigned int stage, unsigned int stageCount, const char* stageName, unsigned int a,
                           unsigned int b, unsigned int c);

    // The fraction of the run done so far.
    double progress() const;

private:
    struct ObjectStages {
        ProgressStagePtr object;
        ProgressStagePtr current;   // the sub-stage in progress
        ProgressStagePtr export_;
        unsigned int translationSteps = 0;
    };
    using Key = std::pair<std::string, int>;

    ObjectStages& objectLocked(const Key& key);
    void stopCurrentLocked(ObjectStages& stages);

    std::shared_ptr<ProgressDetail::Shared> m_shared;
    ProgressStagePtr m_phase;  // the phase in progress
    std::map<Key, ObjectStages> m_objects;
    std::map<Key, bool> m_skipped;
    Key m_translating;
    double m_conversionShare = 0;  // the weight of one object
};
