/*
 * Forwards each trace call, with its kind, to one process-wide sink held in a function-local
 * static; while no sink is set, the calls do nothing.
 */
#include "shell/Trace.h"

namespace {
std::function<void(TTraceKind, const QString&)>& sink()
{
    static std::function<void(TTraceKind, const QString&)> s;
    return s;
}

void trace(TTraceKind kind, const QString& text)
{
    // An empty std::function tests false; calling it would throw bad_function_call.
    if (sink())
        sink()(kind, text);
}
} // namespace

void traceEnter(const QString& operation)
{
    trace(TTraceKind::TRACE_ENTER, operation);
}
void traceLeave(const QString& operation)
{
    trace(TTraceKind::TRACE_LEAVE, operation);
}
void traceMessage(const QString& text)
{
    trace(TTraceKind::TRACE_MESSAGE, text);
}
void traceDialogText(const QString& text)
{
    trace(TTraceKind::TRACE_DIALOGTEXT, text);
}
void traceSearchStep(const QString& text)
{
    trace(TTraceKind::TRACE_SEARCHSTEP, text);
}

void setTraceSink(std::function<void(TTraceKind, const QString&)> s)
{
    sink() = std::move(s);
}
