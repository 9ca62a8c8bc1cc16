#pragma once
// Trace hooks: the places where a build with tracing would log. They record nothing unless a test
// installs a sink.
#include <QString>
#include <functional>

enum class TTraceKind { TRACE_ENTER, TRACE_LEAVE, TRACE_MESSAGE, TRACE_DIALOGTEXT, TRACE_SEARCHSTEP };

void traceEnter(const QString& operation);
void traceLeave(const QString& operation);
void traceMessage(const QString& text);
void traceDialogText(const QString& text);
void traceSearchStep(const QString& text);

// For tests; an empty function removes the sink.
void setTraceSink(std::function<void(TTraceKind, const QString&)> sink);
