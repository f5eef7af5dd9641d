/* resource 156 */
#include <stdio.h>
