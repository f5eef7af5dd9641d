package DAOClasses;

import java.io.Serializable;

public class DAOInterface {
    // resource 177
}
