// Run-time codes, as a port must not include them.
#pragma once
