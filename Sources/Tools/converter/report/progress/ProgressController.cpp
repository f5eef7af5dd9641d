/*
 * Turns the milestones of a run into one fraction held in Shared. A ProgressStage is a budget of
 * weight: sub-stages take from it, and stopping it passes what is left to Shared::add, which
 * decides whether the gain is worth a report. The controller holds the current phase and a map of
 * object stages, and each object ends either through stopStagePostConversion, by being skipped, or
 * through startStageExport. Calls count only after initProgress, and the phases must come in
 * order. Methods ending in Locked expect the caller to hold the shared mutex.
 */
#include "report/progress/ProgressController.h"

#include "kinds/ProgressEvent.h"
#include "runtime/logging/LogWrapper.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

namespace ProgressDetail {

// What the controller and every stage share; stages may outlive the
// controller in an export thread's hands.
struct Shared {
    // Also held while a report goes out, so reports leave in the order in which the fraction grew.
    std::recursive_mutex mutex;
    bool initialized = false;
    int mode = ProgressController::kNone;
    std::shared_ptr<IEventSender> sender;
    double done = 0;
    double reported = 0;
    // Stays set after the first failed send, until setEventSender installs a sender.
    bool sendFailed = false;

    void add(double weight)
    {
        if (weight <= 0)
            return;
        done = std::min(1.0, done + weight);
        // The shares of thousands of objects do not add up to 1 exactly; the
        // end of the run must still be reported as 1.
        if (done > 1.0 - 1e-9)
            done = 1.0;
        // Small gains collect until they reach the step: with 0.0004 each, the first two are held
        // back and the third reports 0.0012. The second condition lets a smaller last gain
        // through, once, when it reaches 1.
        if (done - reported < ProgressController::kVisibleStep && !(done >= 1.0 && reported < 1.0))
            return;
        reported = done;
        report();
    }

    void report()
    {
        if (mode == ProgressController::kScreen) {
            // The line break leads, so the line stays open; the flush makes it appear at once.
            std::printf("\nProgress: %.1f%%", done * 100.0);
            std::fflush(stdout);
        } else if (mode == ProgressController::kEvents && sender && !sendFailed) {
            try {
                sender->send(std::make_shared<ProgressEvent>(done, static_cast<std::int32_t>(getpid())));
            } catch (const std::exception& error) {
                // The parent went away or the socket broke: the run goes on
                // without progress reports.
                sendFailed = true;
                CLogWrapper::WriteTraceF("\nProgress events stopped: %s", error.what());
            }
        }
    }
};

} // namespace ProgressDetail

namespace {

// For stages limited by their weight alone, whatever the number of sub-stages.
constexpr unsigned long kUnlimitedSteps = std::numeric_limits<unsigned long>::max();

// Shares of an object's weight.
constexpr double kPreConversionShare = 0.2;
// With 2000 objects one object weighs 0.85 / 2000 = 0.000425, and its translation 0.000255.
constexpr double kTranslationShare = 0.6;
constexpr double kPostConversionShare = 0.2;

} // namespace

// A negative weight counts as 0, so stopping a stage can never lower the fraction.
ProgressStage::ProgressStage(std::shared_ptr<ProgressDetail::Shared> shared, unsigned long steps, double weight)
    : m_shared(std::move(shared)), m_steps(steps), m_remaining(std::max(0.0, weight))
{
}

std::shared_ptr<ProgressStage> ProgressStage::makeSubStage(unsigned long steps, double weight)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    return makeSubStageLocked(steps, weight);
}

// Weight moves from this stage to the new one, so their sum stays the same and nothing is counted
// twice. Asking for 0.5 when 0.3 is left yields 0.3. A stopped or full stage still returns a
// usable sub-stage, with weight 0, so callers need no special case.
std::shared_ptr<ProgressStage> ProgressStage::makeSubStageLocked(unsigned long steps, double weight)
{
    double taken = 0;
    if (m_subStages < m_steps && !m_stopped) {
        taken = std::clamp(weight, 0.0, m_remaining);
        m_remaining -= taken;
    }
    ++m_subStages;
    return std::make_shared<ProgressStage>(m_shared, steps, taken);
}

void ProgressStage::stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    stopLocked();
}

// Adds only this stage's own remainder; sub-stages keep what they took and must be stopped
// themselves.
void ProgressStage::stopLocked()
{
    if (m_stopped)
        return;
    m_stopped = true;
    const double rest = m_remaining;
    m_remaining = 0;
    m_shared->add(rest);
}

bool ProgressStage::stopped() const
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    return m_stopped;
}

double ProgressStage::remainingWeight() const
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    return m_remaining;
}

ProgressController::ProgressController() : m_shared(std::make_shared<ProgressDetail::Shared>()) {}

ProgressController::~ProgressController() = default;

void ProgressController::useProgressManager(int mode)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    m_shared->mode = mode == kEvents || mode == kScreen ? mode : kNone;
}

void ProgressController::setEventSender(std::shared_ptr<IEventSender> sender)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    m_shared->sender = std::move(sender);
    m_shared->sendFailed = false;
}

void ProgressController::initProgress()
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    m_shared->initialized = true;
}

void ProgressController::startPhaseInitialization()
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    // A phase already running is kept, since replacing it would lose its weight.
    if (!m_shared->initialized || m_phase)
        return;
    m_phase = std::make_shared<ProgressStage>(m_shared, 1, kInitializationWeight);
}

void ProgressController::stopPhaseInitialization_startPhaseReading()
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    if (m_phase)
        m_phase->stopLocked();
    // A run that skipped the initialisation phase still counts its weight.
    else
        m_shared->add(kInitializationWeight);
    m_phase = std::make_shared<ProgressStage>(m_shared, 1, kReadingWeight);
}

void ProgressController::stopPhaseReading_startPhaseConversion(unsigned long objectCount)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    if (m_phase)
        m_phase->stopLocked();
    // The object count is the step limit: objects beyond the announced number get stages of weight
    // 0.
    m_phase = std::make_shared<ProgressStage>(m_shared, objectCount, kConversionWeight);
    // The test for zero avoids a division by zero. At 0.000425 per object, a report becomes due at
    // about every third object.
    m_conversionShare = objectCount ? kConversionWeight / static_cast<double>(objectCount) : 0.0;
    // Nothing to convert: the run is as good as done.
    if (objectCount == 0)
        m_phase->stopLocked();
}

// Creates the object's stage on first use, taking one step of the phase. A key that was erased and
// is asked for again counts as a new object. The reference holds until the key is erased.
ProgressController::ObjectStages& ProgressController::objectLocked(const Key& key)
{
    ObjectStages& stages = m_objects[key];
    if (!stages.object) {
        stages.object = m_phase ? m_phase->makeSubStageLocked(kUnlimitedSteps, m_conversionShare)
                                : std::make_shared<ProgressStage>(m_shared, kUnlimitedSteps, 0.0);
    }
    return stages;
}

// Whatever the sub-stage has not handed on is added here, so a step that reported less than
// expected still counts in full.
void ProgressController::stopCurrentLocked(ObjectStages& stages)
{
    if (stages.current)
        stages.current->stopLocked();
    stages.current.reset();
}

ProgressStagePtr ProgressController::startStageExport(const std::string& logName, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized || kind < 0 || kind >= 17)
        return nullptr;
    ObjectStages& stages = objectLocked(Key(logName, kind));
    // The export takes what the object's stage has left, and ends it.
    auto exportStage = stages.object->makeSubStageLocked(kUnlimitedSteps, stages.object->m_remaining);
    // The object's stage is empty by now, so this adds 0. The fraction moves when the caller stops
    // the returned stage; dropping it without stop() would leave its weight uncounted.
    stages.object->stopLocked();
    m_objects.erase(Key(logName, kind));
    return exportStage;
}

void ProgressController::startStagePreConversion(const std::string& logName, int kind, bool skip)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    const Key key(logName, kind);
    if (skip) {
        m_skipped[key] = true;
        // A skipped object is done as far as the run's progress goes.
        objectLocked(key).object->stopLocked();
        // The weight is already added, so the entry can go; only the skip record waits for the
        // matching stop.
        m_objects.erase(key);
        return;
    }
    ObjectStages& stages = objectLocked(key);
    stopCurrentLocked(stages);
    stages.current = stages.object->makeSubStageLocked(1, m_conversionShare * kPreConversionShare);
}

void ProgressController::stopStagePreConversion_startStageTranslation(const std::string& logName, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    const Key key(logName, kind);
    ObjectStages& stages = objectLocked(key);
    stopCurrentLocked(stages);
    stages.current = stages.object->makeSubStageLocked(kUnlimitedSteps, m_conversionShare * kTranslationShare);
    stages.translationSteps = 0;
    // The translator's callback carries no object name, so this key tells it whose stage to
    // advance. It allows for one object in translation at a time.
    m_translating = key;
}

void ProgressController::stopStageTranslation(const std::string& logName, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    // Makes up for steps the translator did not report: after 2 of 4, the other half of the
    // translation share is added.
    stopCurrentLocked(objectLocked(Key(logName, kind)));
}

void ProgressController::startStagePostConversion(const std::string& logName, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    ObjectStages& stages = objectLocked(Key(logName, kind));
    stopCurrentLocked(stages);
    stages.current = stages.object->makeSubStageLocked(1, m_conversionShare * kPostConversionShare);
}

void ProgressController::stopStagePostConversion(const std::string& logName, int kind, bool skip)
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized)
        return;
    const Key key(logName, kind);
    const auto skipped = m_skipped.find(key);
    // A skipped object was counted and erased at its start. A skip without a record goes on below
    // and ends like any other object.
    if (skipped != m_skipped.end() && skip) {
        m_skipped.erase(skipped);
        return;
    }
    const auto found = m_objects.find(key);
    if (found == m_objects.end())
        return;
    stopCurrentLocked(found->second);
    // Adds the shares of steps that never ran, so the object counts in full.
    found->second.object->stopLocked();
    m_objects.erase(found);
}

int ProgressController::translatorCallback(unsigned int stage, unsigned int stageCount, const char* stageName,
                                           unsigned int, unsigned int, unsigned int)
{
    (void)stage;
    (void)stageName;
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    if (!m_shared->initialized || stageCount == 0)
        return 0;
    const auto found = m_objects.find(m_translating);
    if (found == m_objects.end() || !found->second.current)
        return 0;
    ObjectStages& stages = found->second;
    // Calls beyond the stage count bring no further progress.
    if (stages.translationSteps >= stageCount)
        return 0;
    ++stages.translationSteps;
    // A sub-stage made and stopped at once moves one step's weight into the fraction: with 4
    // stages, 0.6 / 4 = 0.15 of the object's weight.
    stages.current->makeSubStageLocked(1, m_conversionShare * kTranslationShare / stageCount)->stopLocked();
    return 0;
}

double ProgressController::progress() const
{
    std::lock_guard<std::recursive_mutex> lock(m_shared->mutex);
    return m_shared->done;
}
