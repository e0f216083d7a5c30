#include "script/JSExecute.h"

JSExecute* JSExecute::getInstence() {
    return ProcessInstance<JSExecute>::get();
}
