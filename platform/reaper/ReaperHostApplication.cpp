/*
 * Defines the interface identifier whose value the header's DECLARE_CLASS_IID gives.
 */
#include "platform/reaper/ReaperHostApplication.h"

DEF_CLASS_IID(IReaperHostApplication)
