#include "SupabaseClient/Auth/SessionStorage.h"
