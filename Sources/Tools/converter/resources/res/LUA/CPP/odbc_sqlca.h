/* resource 194 */
#include <stdio.h>
