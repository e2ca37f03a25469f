#pragma once
// The refill alarms at start-up: a sound and a box when a scheduled medication's refill
// date is today, and again when it is tomorrow.

void CheckRefillsToday();
void CheckRefillsTomorrow();
